// The window from the keyboard alone: every pane reached, used, floated, docked and
// closed without the mouse, and every menu command reached by keys.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTest>

#include "editor_fixture.h"
#include "ui/panes/histogram_chart.h"
#include "ui/panes/histogram_pane.h"
#include "ui/panes/tool_pane.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// The panes, in the order of the menu.
constexpr std::array pane_names{"panel_inspektor", "panel_mapa",   "panel_histogram",
                                 "panel_oznake",    "panel_niske", "panel_nadjeno"};
constexpr int pane_count = static_cast<int>(pane_names.size());

Ttool_pane* pane_named(const Teditor& w, const char* name)
{
    return w.findChild<Ttool_pane*>(QString::fromLatin1(name));
}

// The pane holding the focus, or nullptr (the table, or anything else).
Ttool_pane* focused_pane(const Teditor& w)
{
    QWidget* focus = QApplication::focusWidget();
    for (const char* name : pane_names) {
        Ttool_pane* pane = pane_named(w, name);
        if (focus != nullptr && pane->isAncestorOf(focus))
            return pane;
    }
    return nullptr;
}

// Sends `key` to whatever has the focus, as a user's key press would reach it.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // (A window just activated may take a moment to say so.)
    QTRY_VERIFY(QApplication::focusWidget() != nullptr);
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

// F6 (or Shift+F6 when `back`), and a wait until the focus has moved: into a
// floating pane it moves once that pane's window is active.
void round_step(bool back = false)
{
    const QWidget* before = QApplication::focusWidget();
    press(Qt::Key_F6, back ? Qt::ShiftModifier : Qt::NoModifier);
    QTRY_VERIFY(QApplication::focusWidget() != nullptr && QApplication::focusWidget() != before);
}

// F6 until `pane` has the focus, at most once round.
void round_to(const Teditor& w, const Ttool_pane* pane)
{
    for (int i = 0; i <= pane_count && focused_pane(w) != pane; ++i)
        VANTREL_CHECK(round_step());
    QCOMPARE(focused_pane(w), pane);
}

// Opens a file of 64 KiB in `f`'s window, made the active one, the table focused.
void open_with_the_focus(editor_fixture& f, const QTemporaryDir& dir)
{
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("a.bin"), 64 * 1024));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.form().tabela->setFocus();
}

}  // namespace

class tst_keyboard : public QObject {
    Q_OBJECT
private slots:
    void init() { quiet_offscreen_warnings(); }
    void every_pane_from_the_keyboard();
    void histogram_controls_by_tab();
    void every_menu_command_by_keys();
};

void tst_keyboard::every_pane_from_the_keyboard()
{
    editor_fixture f;
    Teditor& w = f.window();
    QTemporaryDir dir;
    VANTREL_CHECK(open_with_the_focus(f, dir));

    // Each pane opened by its key takes the focus.
    const std::array<std::pair<Qt::Key, Qt::KeyboardModifiers>, pane_names.size()> keys{{
        {Qt::Key_I, Qt::ControlModifier},
        {Qt::Key_M, Qt::ControlModifier},
        {Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier},
    }};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        w.form().tabela->setFocus();
        press(keys[i].first, keys[i].second);
        Ttool_pane* pane = pane_named(w, pane_names[i]);
        QTRY_VERIFY(pane->isVisible());
        QTRY_COMPARE(focused_pane(w), pane);
    }

    // F6 goes from the table round every open pane and back to the table;
    // Shift+F6 the same round the other way.
    w.form().tabela->setFocus();
    QList<Ttool_pane*> forward;
    for (int i = 0; i < pane_count; ++i) {
        VANTREL_CHECK(round_step());
        QVERIFY(focused_pane(w) != nullptr);
        forward << focused_pane(w);
    }
    VANTREL_CHECK(round_step());
    QVERIFY(w.form().tabela->hasFocus());
    QCOMPARE(QSet<Ttool_pane*>(forward.begin(), forward.end()).size(), pane_count);
    QList<Ttool_pane*> backward;
    for (int i = 0; i < pane_count; ++i) {
        VANTREL_CHECK(round_step(true));
        backward.prepend(focused_pane(w));
    }
    QCOMPARE(backward, forward);
    VANTREL_CHECK(round_step(true));
    QVERIFY(w.form().tabela->hasFocus());
    // Tab in the table still moves the cursor one byte.
    const std::int64_t before = w.cursor_offset();
    press(Qt::Key_Tab);
    QCOMPARE(w.cursor_offset(), before + 1);
    QVERIFY(w.form().tabela->hasFocus());

    // Ctrl+Shift+D floats the map and docks it again; the focus stays in it.
    Ttool_pane* map = pane_named(w, "panel_mapa");
    VANTREL_CHECK(round_to(w, map));
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(map->isFloating());
    QTRY_COMPARE(focused_pane(w), map);
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(!map->isFloating());
    QTRY_COMPARE(focused_pane(w), map);

    // A floating pane is in the round too.
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(map->isFloating());
    w.activateWindow();
    w.form().tabela->setFocus();
    QSet<Ttool_pane*> reached;
    for (int i = 0; i < pane_count; ++i) {
        VANTREL_CHECK(round_step());
        reached << focused_pane(w);
    }
    QCOMPARE(reached.size(), pane_count);
    QVERIFY(reached.contains(map));
    VANTREL_CHECK(round_to(w, map));
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(!map->isFloating());

    // Ctrl+F4 closes the pane with the focus, Escape too; the table has the focus
    // after each, and its menu item is off.
    Ttool_pane* histogram = pane_named(w, "panel_histogram");
    VANTREL_CHECK(round_to(w, histogram));
    press(Qt::Key_F4, Qt::ControlModifier);
    QTRY_VERIFY(!histogram->isVisible());
    QVERIFY(!histogram->toggleViewAction()->isChecked());
    QTRY_VERIFY(w.form().tabela->hasFocus());
    Ttool_pane* inspector = pane_named(w, "panel_inspektor");
    VANTREL_CHECK(round_to(w, inspector));
    press(Qt::Key_Escape);
    QTRY_VERIFY(!inspector->isVisible());
    QTRY_VERIFY(w.form().tabela->hasFocus());
    // The closed panes are out of the round.
    QSet<Ttool_pane*> left;
    for (int i = 0; i < pane_count - 2; ++i) {
        VANTREL_CHECK(round_step());
        left << focused_pane(w);
    }
    QCOMPARE(left.size(), pane_count - 2);
    QVERIFY(!left.contains(inspector) && !left.contains(histogram) && !left.contains(nullptr));
    VANTREL_CHECK(round_step());
    QVERIFY(w.form().tabela->hasFocus());
    QVERIFY(f.errors().empty());
}

void tst_keyboard::histogram_controls_by_tab()
{
    editor_fixture f;
    QTemporaryDir dir;
    VANTREL_CHECK(open_with_the_focus(f, dir));
    press(Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    Thistogram_pane* content = f.part<Thistogram_controller>().pane();
    QTRY_VERIFY(content->isAncestorOf(QApplication::focusWidget()));

    // Tab goes round the pane's own controls, and never leaves the pane: the
    // choice of what is counted (one stop, as a group of choices is) and the chart.
    QSet<QWidget*> visited;
    for (int i = 0; i < 6; ++i) {
        press(Qt::Key_Tab);
        QVERIFY(content->isAncestorOf(QApplication::focusWidget()));
        visited << QApplication::focusWidget();
    }
    QCOMPARE(visited, (QSet<QWidget*>{content->source_button(histogram_source::page), content->chart(),
                                      content->table()}));

    // The arrows go from choice to choice, and each counts what it names.
    while (QApplication::focusWidget() != content->source_button(histogram_source::page))
        press(Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), content->source_button(histogram_source::selection));
    QCOMPARE(content->source(), histogram_source::selection);
    press(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget(), content->source_button(histogram_source::file));
    QCOMPARE(content->source(), histogram_source::file);
    QTRY_VERIFY(content->status().contains(QStringLiteral("65536")) ||
                content->status().contains(QStringLiteral("65.536")));
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), content->chart());
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), content->table());
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), content->source_button(histogram_source::file));

    // The chart copies its counts with Ctrl+C.
    while (QApplication::focusWidget() != content->chart())
        press(Qt::Key_Tab);
    QApplication::clipboard()->clear();
    press(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), content->chart()->copy_text());
    QVERIFY(!QApplication::clipboard()->text().isEmpty());
    QVERIFY(f.errors().empty());
}

void tst_keyboard::every_menu_command_by_keys()
{
    // Each menu opens by Alt and its letter, and Down reaches each of its items
    // (a submenu opened by Right), as F10 and the arrows do.
    editor_fixture f;
    Teditor& w = f.window();
    QTemporaryDir dir;
    f.open(make_fixture_file(dir, QStringLiteral("a.bin"), 4096));
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.form().tabela->setFocus();

    // The enabled items `menu` reaches by Down, once round; submenus walked by
    // Right and left by Left.
    const auto walk = [](QMenu* menu, QSet<QAction*>& reached, auto& self) -> void {
        QTRY_COMPARE(QApplication::activePopupWidget(), menu);
        QAction* first = nullptr;
        for (int step = 0; step < 64; ++step) {
            QTest::keyClick(menu, Qt::Key_Down);
            QAction* at = menu->activeAction();
            QVERIFY(at != nullptr);
            if (at == first)
                return;
            if (first == nullptr)
                first = at;
            reached << at;
            if (at->menu() != nullptr) {
                QTest::keyClick(menu, Qt::Key_Right);
                self(at->menu(), reached, self);
                QTest::keyClick(at->menu(), Qt::Key_Left);
                QTRY_COMPARE(QApplication::activePopupWidget(), menu);
            }
        }
        QFAIL("Down never came round");
    };
    for (QAction* top : w.menuBar()->actions()) {
        const QString title = top->text();
        const qsizetype amp = title.indexOf(u'&');
        QVERIFY2(amp >= 0 && amp + 1 < title.size(), qPrintable(title));
        const QChar letter = title.at(amp + 1).toUpper();
        QTest::keyClick(&w, static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
        QSet<QAction*> reached;
        walk(top->menu(), reached, walk);
        if (QTest::currentTestFailed())
            return;
        const auto check = [&reached](const QMenu* menu, auto& self) -> void {
            for (QAction* action : menu->actions()) {
                if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
                    continue;
                QVERIFY2(reached.contains(action), qPrintable(menu->title() + u" > "_qs + action->text()));
                if (action->menu() != nullptr)
                    self(action->menu(), self);
            }
        };
        check(top->menu(), check);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    }
    QVERIFY(f.errors().empty());
}

QTEST_MAIN(tst_keyboard)
#include "tst_keyboard.moc"
