// The tool panes through real Qt events on the offscreen platform: the
// inspector, the map and the histogram docked beside and below the window's own
// area and floated; the map's bins of a mixed file, its strip under the mouse,
// the wheel and the keys, its marks, and its job stopped by an open, a reload or
// the window's close; the histogram of the page, the selection and the file.

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "core/file_pages.h"
#include "core/system_calls.h"
#include "editor_fixture.h"
#include "ui/base/job_run.h"
#include "ui/compare/compare_controller.h"
#include "ui/panes/histogram_chart.h"
#include "ui/base/counted_bytes.h"
#include "ui/panes/histogram_controller.h"
#include "ui/panes/histogram_pane.h"
#include "ui/panes/map_controller.h"
#include "ui/panes/map_pane.h"
#include "ui/panes/map_strip.h"
#include "ui/panes/map_texts.h"
#include "ui/panes/tool_pane.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

using map_stage = Tmap_controller::stage;

[[nodiscard]] bool wait_for_map(Teditor& w, int ms = 20000)
{
    return QTest::qWaitFor([&w] { return part_of<Tmap_controller>(w).map_stage() == map_stage::done; }, ms);
}

[[nodiscard]] bool wait_for_count(Teditor& w, int ms = 20000)
{
    return QTest::qWaitFor([&w] { return !part_of<Thistogram_controller>(w).counting(); }, ms);
}

// The pane's button of Qt's dock widget: "float" or "close".
QAbstractButton* pane_button(Ttool_pane* pane, const char* which)
{
    return pane->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_") + QLatin1String(which) +
                                             QStringLiteral("button"));
}

// True when the file system of `path` reports the hole at [hole_first, hole_end).
bool holes_reported(const QString& path, off_t hole_first, off_t hole_end)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool reported =
        ::lseek(fd, hole_first, SEEK_HOLE) == hole_first && ::lseek(fd, hole_first, SEEK_DATA) == hole_end;
    ::close(fd);
    return reported;
}

// Plays `events` on the strip, each "click Y", "press Y", "move Y", "release Y",
// "wheel DELTA" or "key NAME" (Up, Down, PageUp, PageDown, Home, End).
void play_on_strip(Tmap_strip* strip, const QString& events)
{
    static const QHash<QString, Qt::Key> keys{{u"Up"_qs, Qt::Key_Up},         {u"Down"_qs, Qt::Key_Down},
                                              {u"PageUp"_qs, Qt::Key_PageUp}, {u"PageDown"_qs, Qt::Key_PageDown},
                                              {u"Home"_qs, Qt::Key_Home},     {u"End"_qs, Qt::Key_End}};
    const QStringList words = events.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i + 1 < words.size(); i += 2) {
        const QString& what = words[i];
        const QString& arg = words[i + 1];
        const QPoint at(20, arg.toInt());
        if (what == u"click") {
            QTest::mouseClick(strip, Qt::LeftButton, {}, at);
        } else if (what == u"press") {
            QTest::mousePress(strip, Qt::LeftButton, {}, at);
        } else if (what == u"move") {
            send_held_move(strip, at);
        } else if (what == u"release") {
            QTest::mouseRelease(strip, Qt::LeftButton, {}, at);
        } else if (what == u"wheel") {
            send_wheel(strip, arg.toInt());
        } else if (what == u"key") {
            QVERIFY2(keys.contains(arg), qPrintable(arg));
            strip->setFocus();
            QTest::keyClick(strip, keys.value(arg));
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown event ") + what));
        }
    }
}

}  // namespace

Q_DECLARE_METATYPE(Qt::DockWidgetArea)

class tst_panes : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, false); }

    // The frame.
    void panes_docked_and_floated_data();
    void panes_docked_and_floated();

    // The map.
    void bin_text_data();
    void bin_text();
    void map_of_a_mixed_file();
    void strip_under_mouse_wheel_and_keys_data();
    void strip_under_mouse_wheel_and_keys();
    void map_marks();
    void map_marks_the_selection_and_the_differences();
    void map_is_made_only_while_shown();
    void refinement_stopped_data();
    void refinement_stopped();
    void refinement_read_error_in_the_pane();

    // The histogram.
    void bytes_text_data();
    void bytes_text();
    void histogram_of_the_page();
    void histogram_of_the_file_and_the_selection();
    void histogram_copied();
};

// ---- the frame ------------------------------------------------------------------------------

void tst_panes::panes_docked_and_floated_data()
{
    QTest::addColumn<QString>("item");  // the menu item's object name
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("title");
    QTest::addColumn<Qt::DockWidgetArea>("area");

    QTest::newRow("Inspektor") << "Inspektor1" << int{Qt::Key_I} << int{Qt::ControlModifier} << "Inspektor"
                               << Qt::RightDockWidgetArea;
    QTest::newRow("Mapa") << "Mapa1" << int{Qt::Key_M} << int{Qt::ControlModifier} << "Mapa" << Qt::RightDockWidgetArea;
    QTest::newRow("Histogram") << "Histogram1" << int{Qt::Key_H} << int{Qt::ControlModifier | Qt::ShiftModifier}
                               << "Histogram" << Qt::BottomDockWidgetArea;
    QTest::newRow("Nadjeno") << "Nadjeno1" << int{Qt::Key_L} << int{Qt::ControlModifier | Qt::ShiftModifier}
                             << "Nadjeno" << Qt::RightDockWidgetArea;
}

void tst_panes::panes_docked_and_floated()
{
    QFETCH(QString, item);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, title);
    QFETCH(Qt::DockWidgetArea, area);

    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("frame"), 5000));
    auto* action = w.findChild<QAction*>(item);
    QVERIFY(action != nullptr);
    Ttool_pane* pane = title == u"Inspektor" ? part_of<Tinspector_controller>(w).dock()
                       : title == u"Mapa"    ? part_of<Tmap_controller>(w).dock()
                       : title == u"Nadjeno" ? part_of<Tresults_controller>(w).dock()
                                             : part_of<Thistogram_controller>(w).dock();
    const QSize alone = w.size();
    const QRect client = w.form().client->geometry();
    const QRect viewer = w.form().grupa_editor->geometry();
    QVERIFY(!pane->isVisible());

    const auto press = [&] {
        // The window active again, as a window manager makes it once a floating
        // pane has had the pointer (the offscreen platform leaves that to us).
        QApplication::setActiveWindow(&w);
        QTest::keyClick(&w, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    };
    const auto verify_docked = [&] {
        QApplication::processEvents();
        QVERIFY(action->isChecked());
        QVERIFY(pane->isVisible());
        QVERIFY(!pane->isFloating());
        QCOMPARE(w.dockWidgetArea(pane), area);
        // The window's own area where it was, as wide, at least as tall, its
        // viewer as it was and the status bar at its bottom; the window grew by
        // the pane, beside the area or below it, and the user may resize it.
        const QRect area_now = w.form().client->geometry();
        QCOMPARE(area_now.topLeft(), client.topLeft());
        QCOMPARE(area_now.width(), 657);
        QVERIFY(area_now.height() >= 377);
        QCOMPARE(w.form().grupa_editor->geometry(), viewer);
        QCOMPARE(w.form().StatusBar->geometry().bottom(), area_now.height() - 1);
        QVERIFY(!pane->geometry().intersects(area_now));
        QVERIFY(w.rect().contains(pane->geometry()));
        if (area == Qt::RightDockWidgetArea) {
            QVERIFY(pane->geometry().left() > client.right());
            QVERIFY(w.width() > alone.width());
        } else {
            QVERIFY(pane->geometry().top() > area_now.bottom());
            QVERIFY(w.height() > alone.height());
        }
        QVERIFY(w.minimumSize() != w.maximumSize());
    };

    press();
    QApplication::processEvents();
    QCOMPARE(pane->windowTitle(), title);
    VANTREL_CHECK(verify_docked());
    const QSize docked = w.size();

    // Floated by its button: a window of its own; the window is as it was alone.
    QAbstractButton* float_button = pane_button(pane, "float");
    QVERIFY(float_button != nullptr);
    QTest::mouseClick(float_button, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(pane->isFloating());
    QVERIFY(pane->isWindow());
    QVERIFY(pane->isVisible());
    QVERIFY(action->isChecked());
    QCOMPARE(w.size(), alone);
    QCOMPARE(w.form().client->geometry(), client);
    QCOMPARE(w.minimumSize(), w.maximumSize());

    // Docked again where it was.
    QTest::mouseClick(float_button, Qt::LeftButton);
    QApplication::processEvents();
    VANTREL_CHECK(verify_docked());
    QCOMPARE(w.size(), docked);

    // Closed by its button: the menu item goes off, the window back to its size.
    QAbstractButton* close_button = pane_button(pane, "close");
    QVERIFY(close_button != nullptr);
    QTest::mouseClick(close_button, Qt::LeftButton);
    QApplication::processEvents();
    QVERIFY(!pane->isVisible());
    QVERIFY(!action->isChecked());
    QCOMPARE(w.size(), alone);

    // The key opens it, and closes it again; so does Escape inside it, floating too.
    press();
    VANTREL_CHECK(verify_docked());
    press();
    QVERIFY(!pane->isVisible());
    QVERIFY(!action->isChecked());
    press();
    pane->setFloating(true);
    QVERIFY(pane->widget() != nullptr);
    QTest::keyClick(pane->widget(), Qt::Key_Escape);
    QApplication::processEvents();
    QVERIFY(!pane->isVisible());
    QVERIFY(!action->isChecked());
    QTRY_COMPARE(w.size(), alone);
    QCOMPARE(w.form().client->geometry(), client);
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(f.errors().empty());
}

// ---- the map --------------------------------------------------------------------------------

void tst_panes::bin_text_data()
{
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<int>("kind");  // -1: unread
    QTest::addColumn<float>("bits");
    QTest::addColumn<qint64>("hole");
    QTest::addColumn<bool>("sampled");
    QTest::addColumn<QString>("marks");  // of "psdmbf": page, selection, difference, match, bookmark,
                                         // found by "Nadji sve"
    QTest::addColumn<QString>("text");

    const int high = static_cast<int>(bin_class::high_entropy);
    QTest::newRow("compressed") << qint64{0x9000} << qint64{0x9400} << high << 7.94f << qint64{0} << false << ""
                                << "odeljak 37 od 1024, 0x9000 do 0x93FF, 7,9 bita po bajtu: sazeto ili sifrovano";
    QTest::newRow("from the sample") << qint64{0x9000} << qint64{0x9400} << high << 7.96f << qint64{0} << true << ""
                                     << "odeljak 37 od 1024, 0x9000 do 0x93FF, 8,0 bita po bajtu (uzorak): sazeto ili "
                                        "sifrovano";
    QTest::newRow("not read yet") << qint64{0} << qint64{256} << -1 << 0.0f << qint64{0} << false << ""
                                  << "odeljak 37 od 1024, 0x0 do 0xFF: jos nije procitan";
    QTest::newRow("a hole") << qint64{0x10000000} << qint64{0x20000000} << static_cast<int>(bin_class::hole) << 0.0f
                            << qint64{0x10000000} << false << ""
                            << "odeljak 37 od 1024, 0x10000000 do 0x1FFFFFFF: rupa";
    QTest::newRow("text in a hole") << qint64{0} << qint64{4096} << static_cast<int>(bin_class::text) << 4.0f
                                    << qint64{3072} << false << ""
                                    << "odeljak 37 od 1024, 0x0 do 0xFFF, 4,0 bita po bajtu: tekst, 75 % rupa";
    QTest::newRow("a byte of data in a large hole")
        << qint64{0} << qint64{1000000} << static_cast<int>(bin_class::zeros) << 0.0f << qint64{999999} << false << ""
        << "odeljak 37 od 1024, 0x0 do 0xF423F, 0,0 bita po bajtu: nule, 99 % rupa";
    QTest::newRow("one hole byte in much data")
        << qint64{0} << qint64{1000000} << static_cast<int>(bin_class::low_entropy) << 3.24f << qint64{1} << false << ""
        << "odeljak 37 od 1024, 0x0 do 0xF423F, 3,2 bita po bajtu: niska entropija, 1 % rupa";
    QTest::newRow("every mark") << qint64{0x100} << qint64{0x200} << static_cast<int>(bin_class::text) << 4.5f
                                << qint64{0} << false << "psdmbf"
                                << "odeljak 37 od 1024, 0x100 do 0x1FF, 4,5 bita po bajtu: tekst; slog na ekranu, "
                                   "izbor, razlike, nadjeno, oznake, nadjeno sve";
    QTest::newRow("the largest file's last bin")
        << qint64{549755813632 - 33554432} << qint64{549755813632} << high << 8.0f << qint64{0} << false << "d"
        << "odeljak 37 od 1024, 0x7FFDFFFF00 do 0x7FFFFFFEFF, 8,0 bita po bajtu: sazeto ili sifrovano; razlike";
}

void tst_panes::bin_text()
{
    QFETCH(qint64, first);
    QFETCH(qint64, end);
    QFETCH(int, kind);
    QFETCH(float, bits);
    QFETCH(qint64, hole);
    QFETCH(bool, sampled);
    QFETCH(QString, marks);
    QFETCH(QString, text);

    bin_text_facts facts;
    facts.bin = 36;
    facts.count = 1024;
    facts.first = first;
    facts.end = end;
    if (kind >= 0)
        facts.summary = bin_summary{static_cast<bin_class>(kind), bits, hole, end - first - hole};
    facts.sampled = sampled;
    const QString kinds = QStringLiteral("psdmbf");
    for (int k = 0; k < map_mark_count; ++k)
        facts.marks[k] = marks.contains(kinds[k]);
    QCOMPARE(vantrel::bin_text(facts), text);
}

// A file of 40 KiB, 160 bins of a page each, in five parts of 8 KiB: text, a
// hole, bytes that take every value equally often, zeros written out, and four
// control codes in turn.
void tst_panes::map_of_a_mixed_file()
{
    QByteArray text;
    while (text.size() < 8192)
        text += "abcdefghijklmnop";
    QByteArray every_value(8192, '\0');
    for (int i = 0; i < every_value.size(); ++i)
        every_value[i] = static_cast<char>((i * 167 + 13) & 0xFF);
    QByteArray four_codes(8192, '\0');
    for (int i = 0; i < four_codes.size(); ++i)
        four_codes[i] = static_cast<char>(i % 4);
    const QString path =
        make_file_with(dir, QStringLiteral("mixed"), 40960,
                       {{0, text}, {16384, every_value}, {24576, QByteArray(8192, '\0')}, {32768, four_codes}});
    // Where the file system cannot tell a hole, the map reads its zeros.
    const bool holes = holes_reported(path, 8192, 16384);
    const QString hole_word = holes ? QStringLiteral(": rupa") : QStringLiteral(", 0,0 bita po bajtu: nule");

    editor_fixture f;
    Teditor& w = f.window();
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    Tmap_strip* strip = part_of<Tmap_controller>(w).strip();
    QVERIFY(strip->rows() >= 160);
    // Nothing to map without a file.
    QCOMPARE(strip->bins().count(), 0);
    QCOMPARE(part_of<Tmap_controller>(w).map_stage(), map_stage::none);

    f.open(path);
    QCOMPARE(strip->bins().count(), 160);
    QVERIFY(wait_for_map(w));
    QCOMPARE(part_of<Tmap_controller>(w).pane()->status(), QStringLiteral("Procitano"));

    const std::array<bin_class, 5> parts{bin_class::text, holes ? bin_class::hole : bin_class::zeros,
                                         bin_class::high_entropy, bin_class::zeros, bin_class::low_entropy};
    for (int bin = 0; bin < 160; ++bin) {
        const std::optional<bin_summary> known = strip->summary(bin);
        QVERIFY2(known.has_value(), qPrintable(QString::number(bin)));
        QVERIFY2(known->kind == parts[static_cast<std::size_t>(bin / 32)], qPrintable(strip->bin_text(bin)));
        QVERIFY(!strip->sampled(bin));
    }
    QCOMPARE(strip->bin_text(0),
             QStringLiteral("odeljak 1 od 160, 0x0 do 0xFF, 4,0 bita po bajtu: tekst; slog na ekranu"));
    QCOMPARE(strip->bin_text(40), QStringLiteral("odeljak 41 od 160, 0x2800 do 0x28FF") + hole_word);
    QCOMPARE(strip->bin_text(64),
             QStringLiteral("odeljak 65 od 160, 0x4000 do 0x40FF, 8,0 bita po bajtu: sazeto ili sifrovano"));
    QCOMPARE(strip->bin_text(96), QStringLiteral("odeljak 97 od 160, 0x6000 do 0x60FF, 0,0 bita po bajtu: nule"));
    QCOMPARE(strip->bin_text(159),
             QStringLiteral("odeljak 160 od 160, 0x9F00 do 0x9FFF, 2,0 bita po bajtu: niska entropija"));

    // Drawn in the classes' colours, a bin's rows in the bins' column.
    const QImage picture = strip->grab().toImage();
    const std::array<QColor, 5> colours{QColor(0x00, 0x9E, 0x73),
                                        holes ? QColor(0xC8, 0xC8, 0xC8) : QColor(0x33, 0x33, 0x33),
                                        QColor(0xD5, 0x5E, 0x00), QColor(0x33, 0x33, 0x33), QColor(0x56, 0xB4, 0xE9)};
    for (int part = 0; part < 5; ++part) {
        const QRect rows = strip->bin_rect(part * 32 + 16);
        QVERIFY(!rows.isEmpty());
        QCOMPARE(picture.pixelColor(24, rows.center().y()), colours[static_cast<std::size_t>(part)]);
    }
    // Tooltips say the same as the bins' texts.
    QHelpEvent help(QEvent::ToolTip, strip->bin_rect(64).center(), strip->mapToGlobal(strip->bin_rect(64).center()));
    QApplication::sendEvent(strip, &help);
    QTRY_COMPARE(QToolTip::text(), strip->bin_text(64));
    QVERIFY(f.errors().empty());
}

void tst_panes::strip_under_mouse_wheel_and_keys_data()
{
    QTest::addColumn<int>("start_page");
    QTest::addColumn<QString>("events");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("slider");

    // 512,000 bytes: 2,000 pages in 200 bins of 2,560 bytes, one a row; row y is
    // bin y, whose first byte is on page 10y + 1.
    QTest::newRow("click") << 1 << "click 37" << 371 << 19;
    QTest::newRow("click the first row") << 500 << "click 0" << 1 << 1;
    QTest::newRow("click the last row") << 1 << "click 199" << 1991 << 100;
    QTest::newRow("drag") << 1 << "press 10 move 50 move 120 release 120" << 1201 << 60;
    QTest::newRow("drag past the bottom") << 1 << "press 10 move 500" << 1991 << 100;
    QTest::newRow("drag past the top") << 700 << "press 100 move -40 release -40" << 1 << 1;
    QTest::newRow("wheel towards the user") << 371 << "wheel -120" << 372 << 19;
    QTest::newRow("wheel away, three notches") << 371 << "wheel 360" << 368 << 18;
    QTest::newRow("half notches add up") << 371 << "wheel -60 wheel -60" << 372 << 19;
    QTest::newRow("wheel away on the first page") << 1 << "wheel 240" << 1 << 1;
    QTest::newRow("wheel towards the user on the last page") << 2000 << "wheel -120" << 2000 << 100;
    QTest::newRow("key Down") << 371 << "key Down" << 381 << 19;
    QTest::newRow("key Up") << 371 << "key Up" << 361 << 18;
    QTest::newRow("key Up from the middle of a bin") << 375 << "key Up" << 361 << 18;
    QTest::newRow("key PageDown") << 371 << "key PageDown" << 491 << 25;
    QTest::newRow("key Home") << 371 << "key Home" << 1 << 1;
    QTest::newRow("key End") << 371 << "key End" << 1991 << 100;
}

void tst_panes::strip_under_mouse_wheel_and_keys()
{
    QFETCH(int, start_page);
    QFETCH(QString, events);
    QFETCH(int, page);
    QFETCH(int, slider);

    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("strip"), 512000));
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    part_of<Tmap_controller>(w).dock()->setFloating(true);
    Tmap_strip* strip = part_of<Tmap_controller>(w).strip();
    strip->setFixedHeight(200);
    QApplication::processEvents();
    QCOMPARE(strip->rows(), 200);
    QTRY_COMPARE(strip->bins().count(), 200);

    set_page(start_page);
    w.form().tabela->set_col(5);
    w.form().tabela->set_row(7);
    const QString panel0 = f.panel(0);
    VANTREL_CHECK(play_on_strip(strip, events));

    QCOMPARE(podaci.current_page, page);
    QCOMPARE(w.form().combo_poz->currentIndex(), page - 1);
    QCOMPARE(w.form().TrackBar->value(), slider);
    // The cursor's cell kept, as a page change by the slider keeps it.
    QCOMPARE(w.form().tabela->col(), 5);
    QCOMPARE(w.form().tabela->row(), 7);
    QCOMPARE(f.panel(0), panel0);
    VANTREL_CHECK(verify_cells(w, 512000, page));
    // The page's mark on the strip follows.
    QCOMPARE(strip->current_bin(), (page - 1) / 10);
    QVERIFY(f.errors().empty());
}

void tst_panes::map_marks()
{
    editor_fixture f;
    Teditor& w = f.window();
    const QString path = make_file_with(dir, QStringLiteral("marks"), 65536, {{40000, QByteArray("needle")}});
    f.open(path);
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    Tmap_strip* strip = part_of<Tmap_controller>(w).strip();
    QTRY_COMPARE(strip->bins().count(), 256);  // a page a bin

    // The page on show.
    QCOMPARE(strip->marks(map_mark::page), (std::vector<byte_range>{{0, 256}}));
    QTest::mouseClick(w.form().sledeci, Qt::LeftButton);
    QCOMPARE(strip->marks(map_mark::page), (std::vector<byte_range>{{256, 256}}));
    QCOMPARE(strip->current_bin(), 1);

    // A match found; a go-to marks nothing.
    find_request request;
    request.pattern = QStringLiteral("needle");
    f.set_find_answer(request);
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.wait_for_search());
    QCOMPARE(strip->marks(map_mark::match), (std::vector<byte_range>{{40000, 6}}));
    QVERIFY(strip->is_marked(156, map_mark::match));
    QVERIFY(!strip->is_marked(157, map_mark::match));
    f.set_go_to_answer(QStringLiteral("100"));
    QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(strip->marks(map_mark::match).size(), std::size_t{1});
    QCOMPARE(strip->current_bin(), 0);

    // The selection and the differences, as the window's other parts set them.
    part_of<Tmap_controller>(w).set_marks(map_mark::selection, {{1000, 600}});
    part_of<Tmap_controller>(w).set_marks(map_mark::difference, {{65535, 1}, {0, 0}, {70000, 5}});
    QVERIFY(!strip->is_marked(2, map_mark::selection));
    QVERIFY(strip->is_marked(3, map_mark::selection));
    QVERIFY(strip->is_marked(6, map_mark::selection));
    QVERIFY(!strip->is_marked(7, map_mark::selection));
    QVERIFY(strip->is_marked(255, map_mark::difference));
    QVERIFY(!strip->is_marked(0, map_mark::difference));
    QVERIFY(strip->bin_text(3).endsWith(QStringLiteral("; izbor")));
    // Drawn in their columns, in the palette's colours.
    const QImage picture = strip->grab().toImage();
    const int selected_row = strip->bin_rect(4).center().y();
    const int unselected_row = strip->bin_rect(20).center().y();
    QCOMPARE(picture.pixelColor(9, selected_row), strip->palette().color(QPalette::Highlight));
    QCOMPARE(picture.pixelColor(9, unselected_row), strip->palette().color(QPalette::Window));
    QCOMPARE(picture.pixelColor(37, strip->bin_rect(255).center().y()), strip->palette().color(QPalette::LinkVisited));
    QCOMPARE(picture.pixelColor(41, strip->bin_rect(156).center().y()), strip->palette().color(QPalette::Link));

    // One byte of a large file still shows: every mark at least 3 pixels tall.
    f.open(make_file_with(dir, QStringLiteral("marks-large"), std::int64_t{1} << 30, {}));
    QTRY_VERIFY(strip->bins().count() > 0);
    part_of<Tmap_controller>(w).set_marks(map_mark::selection, {{123'456'789, 1}});
    part_of<Tmap_controller>(w).set_marks(map_mark::difference, {{1, 1}});
    const QImage large = strip->grab().toImage();
    const auto rows_in = [&large](int x, const QColor& ink) {
        int rows = 0;
        for (int y = 0; y < large.height(); ++y)
            rows += large.pixelColor(x, y) == ink ? 1 : 0;
        return rows;
    };
    QVERIFY(rows_in(9, strip->palette().color(QPalette::Highlight)) >= 3);
    QVERIFY(rows_in(37, strip->palette().color(QPalette::LinkVisited)) >= 3);

    // Another file: only its page's mark.
    f.open(make_fixture_file(dir, QStringLiteral("marks-other"), 5000));
    for (const map_mark kind : {map_mark::selection, map_mark::difference, map_mark::match})
        QVERIFY(strip->marks(kind).empty());
    QCOMPARE(strip->marks(map_mark::page), (std::vector<byte_range>{{0, 256}}));
    // The last matches are kept, and no more.
    for (int i = 0; i < 20; ++i)
        part_of<Tmap_controller>(w).note_match(i * 100, 2);
    QCOMPARE(strip->marks(map_mark::match).size(), Tmap_controller::kept_matches);
    QCOMPARE(strip->marks(map_mark::match).front(), (byte_range{400, 2}));
    QVERIFY(f.errors().empty());
}

// The window's selection and comparison reach the map and the histogram by
// themselves: the selected bins, and the bins that hold a difference from the
// compared file (found on a thread of their own while the map shows).
void tst_panes::map_marks_the_selection_and_the_differences()
{
    editor_fixture f;
    Teditor& w = f.window();
    const QString path = make_file_with(dir, QStringLiteral("compared-a"), 65536, {{300, "abc"}});
    const QString other = make_file_with(dir, QStringLiteral("compared-b"), 65536, {{300, "abc"}, {40000, "x"}});
    f.open(path);
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    Tmap_strip* strip = part_of<Tmap_controller>(w).strip();
    QTRY_COMPARE(strip->bins().count(), 256);

    // Shift+Down on the first page selects 17 bytes: bins 0 and 1 hold them.
    w.form().tabela->setFocus();
    QTest::keyClick(w.form().tabela, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(strip->marks(map_mark::selection), (std::vector<byte_range>{{0, 17}}));
    QTest::keyClick(&w, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    Thistogram_pane* pane = part_of<Thistogram_controller>(w).pane();
    QTest::mouseClick(pane->source_button(histogram_source::selection), Qt::LeftButton);
    QVERIFY(wait_for_count(w));
    QCOMPARE(total_of(pane->chart()->counts()), 17u);
    QTest::keyClick(w.form().tabela, Qt::Key_Escape);
    QVERIFY(strip->marks(map_mark::selection).empty());

    // Compared: the one differing byte's bin, 156, and no other.
    f.compare_with(other);
    QVERIFY(part_of<Tcompare_controller>(w).comparing());
    QTRY_COMPARE(strip->marks(map_mark::difference), (std::vector<byte_range>{{39936, 256}}));
    QVERIFY(strip->is_marked(156, map_mark::difference));
    QVERIFY(!strip->is_marked(1, map_mark::difference));
    // Ended, the marks go.
    w.form().Zavrsiporedjenje1->trigger();
    QVERIFY(strip->marks(map_mark::difference).empty());
    QVERIFY(f.errors().empty());
}

void tst_panes::map_is_made_only_while_shown()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("shown"), 100000));
    Tmap_strip* strip = part_of<Tmap_controller>(w).strip();
    QVERIFY(!part_of<Tmap_controller>(w).running());
    QCOMPARE(strip->bins().count(), 0);

    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    QTRY_VERIFY(strip->bins().count() > 0);
    QVERIFY(wait_for_map(w));
    const int bins = strip->bins().count();
    // Hidden and shown again: the map done stays, nothing is read again.
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(!part_of<Tmap_controller>(w).running());
    QCOMPARE(part_of<Tmap_controller>(w).map_stage(), map_stage::done);
    QCOMPARE(strip->bins().count(), bins);

    // Hidden, another file opens: nothing of the map is made, and the earlier
    // file's bins are gone.
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    f.open(make_fixture_file(dir, QStringLiteral("shown-other"), 200000));
    QVERIFY(!part_of<Tmap_controller>(w).running());
    QCOMPARE(strip->bins().count(), 0);
    QCOMPARE(part_of<Tmap_controller>(w).map_stage(), map_stage::none);
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(wait_for_map(w));
    QCOMPARE(strip->bins().file_size(), 200000);
    QVERIFY(f.errors().empty());
}

void tst_panes::refinement_stopped_data()
{
    QTest::addColumn<QString>("by");
    QTest::newRow("an open") << "open";
    QTest::newRow("a reload") << "reload";
    QTest::newRow("closing the window") << "close";
    QTest::newRow("hiding the pane") << "hide";
}

// 32 MiB read in 16 reads, held at the third: the refinement is stopped in its
// middle, its thread waited for, and nothing it found afterwards reaches the map.
void tst_panes::refinement_stopped()
{
    QFETCH(QString, by);

    const QString dense = make_dense_file(dir, QStringLiteral("dense"), QByteArray("tail"));
    QByteArray text;
    while (text.size() < 64 * 1024)
        text += "Some text, line by line.\n";
    const QString small = make_file_with(dir, QStringLiteral("small-text"), text.size(), {{0, text}});

    editor_fixture f;
    Teditor& w = f.window();
    // The reads of the map's refinement, 2 MiB each (its sample's are smaller),
    // from before its first job; the gate ends before the window.
    test::read_gate gate(2, 1 << 20);
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    f.open(dense);
    QVERIFY(QTest::qWaitFor([&w] { return part_of<Tmap_controller>(w).map_stage() == map_stage::refining; }, 20000));
    QVERIFY(part_of<Tmap_controller>(w).running());
    // The window's thread waits without turning its event loop: the bins of the
    // reads let through wait in its queue when the job is stopped.
    QVERIFY(gate.wait_until_held());
    // Each stop below waits for the job's thread, whose held read ends first.
    gate.open();

    if (by == u"open") {
        f.open(small);
    } else if (by == u"reload") {
        QTest::keyClick(&w, Qt::Key_F5);
    } else if (by == u"close") {
        QVERIFY(w.close());
    } else {
        QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    }
    // The job is stopped and its thread waited for: no read after this, and what
    // it posted before arrives now.
    const int reads_at_stop = gate.reads();
    QVERIFY(reads_at_stop < 16);
    QCoreApplication::processEvents();
    if (by != u"reload")
        QCOMPARE(gate.reads(), reads_at_stop);

    if (by == u"open") {
        // The new file's map alone: every bin of it text, at every moment, and
        // none of the earlier one's (whose bins are all low entropy).
        Tmap_strip* strip = part_of<Tmap_controller>(w).strip();
        QStringList foreign;
        QVERIFY(QTest::qWaitFor(
            [&] {
                for (int bin = 0; bin < strip->bins().count(); ++bin) {
                    if (strip->summary(bin) && strip->summary(bin)->kind != bin_class::text)
                        foreign << strip->bin_text(bin);
                }
                return part_of<Tmap_controller>(w).map_stage() == map_stage::done;
            },
            20000));
        QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join(u'|')));
        QCOMPARE(strip->bins().file_size(), text.size());
        for (int bin = 0; bin < strip->bins().count(); ++bin)
            QVERIFY2(strip->summary(bin)->kind == bin_class::text, qPrintable(strip->bin_text(bin)));
    } else if (by == u"reload") {
        // The same file's map made anew and read whole: 16 reads more than the
        // stopped job's, which made at least the two let through and the held one.
        QVERIFY(wait_for_map(w));
        QVERIFY(gate.reads() >= 2 + 1 + 16);
    } else if (by == u"close") {
        QVERIFY(!part_of<Tmap_controller>(w).running());
    } else {
        QVERIFY(!part_of<Tmap_controller>(w).running());
        QCOMPARE(part_of<Tmap_controller>(w).map_stage(), map_stage::stopped);
        QCOMPARE(part_of<Tmap_controller>(w).pane()->status(), QStringLiteral("Zaustavljeno"));
    }
    QVERIFY(f.errors().empty());
}

// A read of the refinement fails: the pane says why, the first picture stays,
// and no error box comes up for a job the user did not start by a command.
void tst_panes::refinement_read_error_in_the_pane()
{
    const QString dense = make_dense_file(dir, QStringLiteral("dense-failing"), QByteArray("tail"));
    test::call_hooks hooks;
    hooks.pread = [](int fd, void* buffer, std::size_t size, off_t offset) -> ssize_t {
        if (size >= (1u << 20)) {
            errno = EIO;
            return -1;
        }
        return system_calls::real().pread(fd, buffer, size, offset);
    };
    const test::scoped_hooks failing(std::move(hooks));
    editor_fixture f;
    Teditor& w = f.window();
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    f.open(dense);
    QVERIFY(QTest::qWaitFor([&w] { return !part_of<Tmap_controller>(w).running(); }, 20000));
    QCOMPARE(part_of<Tmap_controller>(w).map_stage(), map_stage::failed);
    QCOMPARE(part_of<Tmap_controller>(w).pane()->status(), QStringLiteral("I/O error 5."));
    Tmap_strip* strip = part_of<Tmap_controller>(w).strip();
    for (int bin = 0; bin < strip->bins().count(); ++bin)
        QVERIFY2(strip->sampled(bin), qPrintable(strip->bin_text(bin)));
    QVERIFY2(f.errors().empty(), qPrintable(f.error_texts().join(u'|')));
    // The view goes on: a page change works.
    QTest::mouseClick(w.form().sledeci, Qt::LeftButton);
    QCOMPARE(podaci.current_page, 2);
    QVERIFY(f.errors().empty());
}

// ---- the histogram --------------------------------------------------------------------------

void tst_panes::bytes_text_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << qint64{0} << "0 bajtova";
    QTest::newRow("1") << qint64{1} << "1 bajt";
    QTest::newRow("2") << qint64{2} << "2 bajta";
    QTest::newRow("4") << qint64{4} << "4 bajta";
    QTest::newRow("5") << qint64{5} << "5 bajtova";
    QTest::newRow("11") << qint64{11} << "11 bajtova";
    QTest::newRow("12") << qint64{12} << "12 bajtova";
    QTest::newRow("14") << qint64{14} << "14 bajtova";
    QTest::newRow("21") << qint64{21} << "21 bajt";
    QTest::newRow("22") << qint64{22} << "22 bajta";
    QTest::newRow("111") << qint64{111} << "111 bajtova";
    QTest::newRow("256") << qint64{256} << "256 bajtova";
    QTest::newRow("100 GiB") << qint64{107374182400} << "107374182400 bajtova";
    QTest::newRow("the largest file") << qint64{549755813632} << "549755813632 bajta";
}

void tst_panes::bytes_text()
{
    QFETCH(qint64, count);
    QFETCH(QString, text);
    QCOMPARE(vantrel::bytes_text(count), text);
}

void tst_panes::histogram_of_the_page()
{
    // Page 1: 192 x 'A', 63 x 0, one 0xFF; page 2: 256 x 'B'; page 3: 17 x 'C'.
    const QString path = make_file_with(dir, QStringLiteral("histogram-page"), 529,
                                        {{0, QByteArray(192, 'A')},
                                         {255, QByteArray(1, '\xFF')},
                                         {256, QByteArray(256, 'B')},
                                         {512, QByteArray(17, 'C')}});
    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    QTest::keyClick(&w, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    Thistogram_pane* pane = part_of<Thistogram_controller>(w).pane();
    Thistogram_chart* chart = pane->chart();
    QVERIFY(pane->source_button(histogram_source::page)->isChecked());
    QCOMPARE(pane->status(), QStringLiteral("Slog 1: 256 bajtova"));
    QCOMPARE(chart->counts()[0x41], 192u);
    QCOMPARE(chart->counts()[0x00], 63u);
    QCOMPARE(chart->counts()[0xFF], 1u);
    QCOMPARE(chart->counts()[0x42], 0u);
    // Logarithmic: the value seen once still shows, lower than the one seen 192 times.
    QVERIFY(chart->bar_height(0xFF) >= 1);
    QVERIFY(chart->bar_height(0xFF) < chart->bar_height(0x00));
    QVERIFY(chart->bar_height(0x00) < chart->bar_height(0x41));
    QCOMPARE(chart->bar_height(0x41), chart->column_rect(0x41).height());
    QCOMPARE(chart->bar_height(0x42), 0);
    QCOMPARE(chart->value_text(0x41), QStringLiteral("0x41 'A': 192 od 256, 75,00 %"));
    QCOMPARE(chart->value_text(0x00), QStringLiteral("0x00: 63 od 256, 24,61 %"));
    QCOMPARE(chart->value_text(0xFF), QStringLiteral("0xFF '\u02D9': 1 od 256, 0,39 %"));
    // Drawn: the value seen once has a bar at the foot of its column.
    const QImage picture = chart->grab().toImage();
    const QRect column = chart->column_rect(0xFF);
    QCOMPARE(picture.pixelColor(column.left(), column.bottom()), chart->palette().color(QPalette::Highlight));
    QCOMPARE(picture.pixelColor(chart->column_rect(0x42).left(), column.bottom()),
             chart->palette().color(QPalette::Base));

    // It follows the page, through the keys, the buttons and the map alike.
    QTest::keyClick(w.form().tabela, Qt::Key_PageDown);
    QCOMPARE(pane->status(), QStringLiteral("Slog 2: 256 bajtova"));
    QCOMPARE(chart->counts()[0x42], 256u);
    QTest::mouseClick(w.form().sledeci, Qt::LeftButton);
    QCOMPARE(pane->status(), QStringLiteral("Slog 3: 17 bajtova"));
    QCOMPARE(chart->counts()[0x43], 17u);
    QCOMPARE(total_of(chart->counts()), 17u);
    // Tooltips over the bars.
    QHelpEvent help(QEvent::ToolTip, chart->column_rect(0x43).center(),
                    chart->mapToGlobal(chart->column_rect(0x43).center()));
    QApplication::sendEvent(chart, &help);
    QTRY_COMPARE(QToolTip::text(), QStringLiteral("0x43 'C': 17 od 17, 100,00 %"));
    QVERIFY(f.errors().empty());
}

void tst_panes::histogram_of_the_file_and_the_selection()
{
    const QString path = make_file_with(dir, QStringLiteral("histogram-file"), 1000, {{500, QByteArray("ABC")}});
    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    QTest::keyClick(&w, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    Thistogram_pane* pane = part_of<Thistogram_controller>(w).pane();
    Thistogram_chart* chart = pane->chart();

    QTest::mouseClick(pane->source_button(histogram_source::file), Qt::LeftButton);
    QVERIFY(wait_for_count(w));
    QCOMPARE(pane->status(), QStringLiteral("Ceo fajl: 1000 bajtova"));
    QCOMPARE(chart->counts()[0x00], 997u);
    QCOMPARE(chart->counts()[0x41], 1u);
    QCOMPARE(chart->counts()[0x43], 1u);
    // The page turns; the file's counts stay.
    QTest::mouseClick(w.form().sledeci, Qt::LeftButton);
    QCOMPARE(pane->status(), QStringLiteral("Ceo fajl: 1000 bajtova"));

    // No selection yet.
    QTest::mouseClick(pane->source_button(histogram_source::selection), Qt::LeftButton);
    QCOMPARE(pane->status(), QStringLiteral("Nema izbora"));
    QVERIFY(!chart->has_counts());
    part_of<Thistogram_controller>(w).set_selection(byte_range{501, 2});
    QVERIFY(QTest::qWaitFor([&] { return chart->has_counts(); }, 5000));
    QVERIFY(wait_for_count(w));
    QCOMPARE(pane->status(), QStringLiteral("Izbor: 0x1F5 do 0x1F6, 2 bajta"));
    QCOMPARE(chart->counts()[0x42], 1u);
    QCOMPARE(chart->counts()[0x43], 1u);
    QCOMPARE(total_of(chart->counts()), 2u);

    // Back to the file: its counts were kept, no count runs.
    QTest::mouseClick(pane->source_button(histogram_source::file), Qt::LeftButton);
    QVERIFY(!part_of<Thistogram_controller>(w).counting());
    QCOMPARE(chart->counts()[0x00], 997u);

    // Another file: the earlier counts and the selection go.
    f.open(make_file_with(dir, QStringLiteral("histogram-other"), 10, {{0, QByteArray("ZZ")}}));
    QVERIFY(wait_for_count(w));
    QCOMPARE(pane->status(), QStringLiteral("Ceo fajl: 10 bajtova"));
    QCOMPARE(chart->counts()[0x5A], 2u);
    QTest::mouseClick(pane->source_button(histogram_source::selection), Qt::LeftButton);
    QCOMPARE(pane->status(), QStringLiteral("Nema izbora"));
    QVERIFY(f.errors().empty());
}

void tst_panes::histogram_copied()
{
    const QString path = make_file_with(dir, QStringLiteral("histogram-copy"), 300, {{0, QByteArray(44, 'x')}});
    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    QTest::keyClick(&w, Qt::Key_H, Qt::ControlModifier | Qt::ShiftModifier);
    Thistogram_chart* chart = part_of<Thistogram_controller>(w).pane()->chart();
    QString expected = QStringLiteral("Bajt\tBroj\n0x00\t212\n");
    for (int value = 1; value < 256; ++value)
        expected += QStringLiteral("0x") + QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper() +
                    QStringLiteral("\t%1\n").arg(value == 0x78 ? 44 : 0);
    QCOMPARE(chart->copy_text(), expected);

    // "Kopiraj" in the context menu.
    QApplication::clipboard()->clear();
    QTimer::singleShot(0, chart, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QAction* copy = menu->findChild<QAction*>(QStringLiteral("Kopiraj1"));
        QVERIFY(copy != nullptr);
        QCOMPARE(copy->text(), QStringLiteral("Kopiraj"));
        copy->trigger();
        menu->close();
    });
    QContextMenuEvent menu_event(QContextMenuEvent::Mouse, QPoint(20, 20), chart->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(chart, &menu_event);
    QCOMPARE(QApplication::clipboard()->text(), expected);

    // The copy key, with the chart focused in the active window: the copy goes to
    // the chart, not to the window's "Kopiraj", whose shortcut takes the key in
    // an active window.
    QApplication::clipboard()->clear();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    chart->setFocus();
    QTest::keyClick(chart, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), expected);
    // With the table focused, the same key copies the cursor's byte.
    w.form().tabela->setFocus();
    QTest::keyClick(w.form().tabela, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("78"));
    QVERIFY(f.errors().empty());
}

QTEST_MAIN(tst_panes)
#include "tst_panes.moc"
