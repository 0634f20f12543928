// The selection through the window: Shift with the table's keys (the cursor
// exactly where the key alone leaves it), the mouse, "Izaberi sve", "Izaberi...",
// Esc and the plain moves that clear it, where it is shown (the marked cells, the
// inspector, status panel 4), and what ends it: a find, a go-to, another file. A
// find limited to the selection.

#include <QLineEdit>
#include <QTest>
#include <optional>

#include "core/file_pages.h"
#include "editor_fixture.h"
#include "ui/panes/inspector.h"

using namespace vantrel;
using namespace vantrel::testing;

Q_DECLARE_METATYPE(find_request)

namespace {

struct key_press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// "Right Ctrl+Home PgDn" as key presses.
QList<key_press> keys_of(const QString& text)
{
    static const QHash<QString, Qt::Key> names{
        {"Left", Qt::Key_Left},   {"Right", Qt::Key_Right},   {"Up", Qt::Key_Up},
        {"Down", Qt::Key_Down},   {"Home", Qt::Key_Home},     {"End", Qt::Key_End},
        {"PgUp", Qt::Key_PageUp}, {"PgDn", Qt::Key_PageDown}, {"Tab", Qt::Key_Tab}};
    QList<key_press> keys;
    for (QString name : text.split(u' ', Qt::SkipEmptyParts)) {
        Qt::KeyboardModifiers modifiers;
        if (name.startsWith(QLatin1String("Ctrl+"))) {
            modifiers |= Qt::ControlModifier;
            name = name.mid(5);
        }
        if (!names.contains(name))
            qFatal("no key %s", qPrintable(name));
        keys.append({names.value(name), modifiers});
    }
    return keys;
}

// "first+length", or "none".
QString selection_of(const Teditor& w)
{
    const std::optional<byte_range> selected = w.selection();
    return selected ? QStringLiteral("%1+%2").arg(selected->first).arg(selected->length) : QStringLiteral("none");
}

// The cursor's place: page:row x col.
QString cursor_of(const Teditor& w)
{
    return QStringLiteral("%1:%2x%3").arg(podaci.current_page).arg(w.form().tabela->row()).arg(w.form().tabela->col());
}

// Page `page` on show and the cursor on `cell`, by the program's writes (no key).
void start_at(Teditor& w, int page, grid_cell cell)
{
    set_page(page);
    w.form().tabela->set_row(cell.row);
    w.form().tabela->set_col(cell.col);
}

// The page indexes of the page on show marked as `kind`, "250-255".
QString cells_marked(const Teditor& w, TstringGrid::cell_mark kind)
{
    QStringList runs;
    int from = -1;
    for (int k = 0; k <= 256; ++k) {
        const bool marked = k < 256 && w.form().tabela->is_marked(page_cell(k), kind);
        if (marked && from < 0)
            from = k;
        if (!marked && from >= 0) {
            runs << (from == k - 1 ? QString::number(from) : QStringLiteral("%1-%2").arg(from).arg(k - 1));
            from = -1;
        }
    }
    return runs.join(u' ');
}

// The page indexes of the page on show marked as selected, "250-255".
QString selected_cells(const Teditor& w)
{
    return cells_marked(w, TstringGrid::cell_mark::selection);
}

// ... and marked as a find's match.
QString marked_cells(const Teditor& w)
{
    return cells_marked(w, TstringGrid::cell_mark::match);
}

QPoint centre_of(const Teditor& w, grid_cell cell)
{
    return w.form().tabela->cell_rect(cell).center();
}

// The inspector's field named `name`.
QString inspector_field(const Teditor& w, const QString& name)
{
    for (const QLineEdit* field : part_of<Tinspector_controller>(w).inspector()->findChildren<QLineEdit*>()) {
        if (field->accessibleName() == name)
            return field->text();
    }
    return QStringLiteral("no field %1").arg(name);
}

find_request text_request(const QString& text, bool in_selection,
                          search_direction direction = search_direction::forward, bool match_case = true)
{
    find_request request;
    request.pattern = text;
    request.in_selection = in_selection;
    request.direction = direction;
    request.match_case = match_case;
    return request;
}

}  // namespace

class tst_select : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void shift_keys_data();
    void shift_keys();
    void shift_tab_selects_nothing();
    void plain_moves_and_esc_clear();
    void mouse_drag_and_shift_click();
    void select_all();
    void shown_on_the_page_in_the_inspector_and_the_panel();
    void the_panel_gives_way_to_a_file_change();
    void select_dialog_data();
    void select_dialog();
    void find_and_go_to_end_it();
    void another_file_ends_it();
    void find_in_the_selection();
    void a_find_in_the_selection_ends_with_it();
};

void tst_select::shift_keys_data()
{
    // A file of 1000 bytes: pages 1 to 4, the last with 232 bytes (its last byte,
    // 999, on row 15, column 8). The cursor starts on `cell` of `page`.
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("cursor");     // where the keys alone leave it: page:row x col
    QTest::addColumn<QString>("selection");  // after the keys with Shift

    QTest::newRow("right twice") << 1 << 1 << 1 << "Right Right"
                                 << "1:1x3"
                                 << "0+3";
    QTest::newRow("left into the row before") << 1 << 1 << 2 << "Left"
                                              << "1:1x16"
                                              << "15+2";
    QTest::newRow("down onto the next page") << 1 << 5 << 16 << "Down"
                                             << "2:1x5"
                                             << "244+17";
    QTest::newRow("up onto the page before") << 2 << 5 << 1 << "Up"
                                             << "1:16x5"
                                             << "244+17";
    QTest::newRow("right past a page's last byte") << 1 << 16 << 16 << "Right"
                                                   << "2:1x1"
                                                   << "255+2";
    QTest::newRow("left before a page's first byte") << 2 << 1 << 1 << "Left"
                                                     << "1:16x16"
                                                     << "255+2";
    QTest::newRow("home, into the ring") << 2 << 9 << 3 << "Home"
                                         << "2:2x16"
                                         << "287+10";
    QTest::newRow("end, into the ring") << 2 << 9 << 3 << "End"
                                        << "2:4x1"
                                        << "296+9";
    QTest::newRow("ctrl+left") << 2 << 9 << 3 << "Ctrl+Left"
                               << "2:2x16"
                               << "287+10";
    QTest::newRow("ctrl+right") << 2 << 9 << 3 << "Ctrl+Right"
                                << "2:4x1"
                                << "296+9";
    QTest::newRow("page down") << 1 << 3 << 4 << "PgDn"
                               << "2:1x3"
                               << "50+209";
    QTest::newRow("page up") << 3 << 3 << 4 << "PgUp"
                             << "2:16x3"
                             << "498+65";
    QTest::newRow("ctrl+page down") << 1 << 3 << 4 << "Ctrl+PgDn"
                                    << "2:1x3"
                                    << "50+209";
    QTest::newRow("ctrl+page up") << 2 << 3 << 4 << "Ctrl+PgUp"
                                  << "1:16x3"
                                  << "242+65";
    QTest::newRow("ctrl+home on a later page") << 3 << 9 << 9 << "Ctrl+Home"
                                               << "2:15x16"
                                               << "495+154";
    QTest::newRow("ctrl+end") << 2 << 9 << 9 << "Ctrl+End"
                              << "3:2x1"
                              << "392+137";
    QTest::newRow("page down twice, then right") << 1 << 3 << 4 << "PgDn PgDn Right"
                                                 << "3:1x4"
                                                 << "50+466";
    QTest::newRow("scrolled, then ctrl+page up") << 3 << 3 << 4 << "Ctrl+Down Ctrl+PgUp"
                                                 << "3:1x3"
                                                 << "514+49";
    QTest::newRow("end on the last page, past the file's end") << 4 << 1 << 15 << "End"
                                                               << "4:16x1"
                                                               << "992+8";
    QTest::newRow("right from the file's last byte") << 4 << 8 << 15 << "Right"
                                                     << "4:15x9"
                                                     << "999+1";
    QTest::newRow("down from the file's last byte") << 4 << 8 << 15 << "Down"
                                                    << "4:16x8"
                                                    << "999+1";
    QTest::newRow("back to where it began") << 1 << 5 << 5 << "Right Left"
                                            << "1:5x5"
                                            << "68+1";
    QTest::newRow("a key that moves nothing") << 1 << 3 << 3 << "Ctrl+Down"
                                              << "1:3x3"
                                              << "none";
    QTest::newRow("up on the first row of the first page") << 1 << 5 << 1 << "Up"
                                                           << "1:1x5"
                                                           << "none";
}

void tst_select::shift_keys()
{
    QFETCH(int, page);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(QString, keys);
    QFETCH(QString, cursor);
    QFETCH(QString, selection);
    const QString path = make_fixture_file(dir, QStringLiteral("keys"), 1000);

    // The twin: the same keys without Shift, in a window of its own.
    view_snapshot plain_view;
    {
        editor_fixture f;
        Teditor& w = f.window();
        f.open(path);
        start_at(w, page, {col, row});
        for (const key_press& key : keys_of(keys))
            QTest::keyClick(w.form().tabela, key.key, key.modifiers);
        QCOMPARE(cursor_of(w), cursor);
        QCOMPARE(selection_of(w), QStringLiteral("none"));
        plain_view = f.view_state();
        QVERIFY(f.errors().empty());
    }

    editor_fixture f;
    Teditor& w = f.window();
    f.open(path);
    start_at(w, page, {col, row});
    for (const key_press& key : keys_of(keys))
        QTest::keyClick(w.form().tabela, key.key, key.modifiers | Qt::ShiftModifier);
    QCOMPARE(selection_of(w), selection);
    // Everything else the window shows is what the keys alone show.
    view_snapshot shifted_view = f.view_state();
    shifted_view.panels[4] = plain_view.panels[4];
    QCOMPARE(shifted_view, plain_view);
    QVERIFY(f.errors().empty());
}

void tst_select::shift_tab_selects_nothing()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("tab"), 1000));
    start_at(w, 2, {1, 1});
    // Shift+Tab keeps its meaning: the cell before, here on the page before.
    QTest::keyClick(w.form().tabela, Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(cursor_of(w), QStringLiteral("1:16x16"));
    QCOMPARE(selection_of(w), QStringLiteral("none"));
    QTest::keyClick(w.form().tabela, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(cursor_of(w), QStringLiteral("1:16x15"));
    QCOMPARE(selection_of(w), QStringLiteral("none"));
    // And, as the move it is, it ends a selection.
    QTest::keyClick(w.form().tabela, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(selection_of(w), QStringLiteral("253+2"));
    QTest::keyClick(w.form().tabela, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(cursor_of(w), QStringLiteral("1:16x13"));
    QCOMPARE(selection_of(w), QStringLiteral("none"));
}

void tst_select::plain_moves_and_esc_clear()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("clear"), 1000));
    start_at(w, 1, {5, 5});
    const auto select_two = [&] {
        QTest::keyClick(w.form().tabela, Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(selection_of(w), QStringLiteral("68+2"));
    };
    VANTREL_CHECK(select_two());
    // A key that moves the cursor to another byte clears it.
    QTest::keyClick(w.form().tabela, Qt::Key_Left);
    QCOMPARE(selection_of(w), QStringLiteral("none"));
    QCOMPARE(cursor_of(w), QStringLiteral("1:5x5"));

    VANTREL_CHECK(select_two());
    // One that moves nothing, the wheel and a page turn by the buttons keep it.
    QTest::keyClick(w.form().tabela, Qt::Key_Down, Qt::ControlModifier);
    send_wheel(w.form().tabela, -120);
    QTest::mouseClick(w.form().sledeci, Qt::LeftButton);
    QCOMPARE(selection_of(w), QStringLiteral("68+2"));
    // A new Shift move goes on from the same anchor, wherever the cursor is now.
    QTest::keyClick(w.form().tabela, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(cursor_of(w), QStringLiteral("2:6x7"));
    QCOMPARE(selection_of(w), QStringLiteral("68+275"));
    // Esc clears it, the cursor stays.
    QTest::keyClick(w.form().tabela, Qt::Key_Escape);
    QCOMPARE(selection_of(w), QStringLiteral("none"));
    QCOMPARE(cursor_of(w), QStringLiteral("2:6x7"));
    QCOMPARE(selected_cells(w), QString());
    QVERIFY(f.errors().empty());
}

void tst_select::mouse_drag_and_shift_click()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("mouse"), 1000));
    TstringGrid* tabela = w.form().tabela;
    set_page(2);

    // A drag from byte 17 of the page to byte 36: the cursor ends where it is let go.
    QTest::mousePress(tabela, Qt::LeftButton, {}, centre_of(w, {2, 2}));
    QCOMPARE(selection_of(w), QStringLiteral("none"));
    send_held_move(tabela, centre_of(w, {3, 2}));
    QCOMPARE(selection_of(w), QStringLiteral("273+2"));
    send_held_move(tabela, centre_of(w, {5, 3}));
    QTest::mouseRelease(tabela, Qt::LeftButton, {}, centre_of(w, {5, 3}));
    QCOMPARE(selection_of(w), QStringLiteral("273+20"));
    QCOMPARE(cursor_of(w), QStringLiteral("2:3x5"));
    QCOMPARE(f.panel(0), QStringLiteral("Pozicija= 3x5 (37/256)"));
    QCOMPARE(selected_cells(w), QStringLiteral("17-36"));

    // Shift+click extends from the drag's beginning, before or after it.
    QTest::mouseClick(tabela, Qt::LeftButton, Qt::ShiftModifier, centre_of(w, {8, 4}));
    QCOMPARE(selection_of(w), QStringLiteral("273+39"));
    QTest::mouseClick(tabela, Qt::LeftButton, Qt::ShiftModifier, centre_of(w, {1, 1}));
    QCOMPARE(selection_of(w), QStringLiteral("256+18"));
    QCOMPARE(cursor_of(w), QStringLiteral("2:1x1"));

    // A plain click clears it; a Shift+click then selects from the cursor's byte.
    QTest::mouseClick(tabela, Qt::LeftButton, {}, centre_of(w, {4, 1}));
    QCOMPARE(selection_of(w), QStringLiteral("none"));
    QTest::mouseClick(tabela, Qt::LeftButton, Qt::ShiftModifier, centre_of(w, {2, 1}));
    QCOMPARE(selection_of(w), QStringLiteral("257+3"));
    // And Shift with a key goes on from the same anchor.
    QTest::keyClick(tabela, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(selection_of(w), QStringLiteral("259+15"));
    QVERIFY(f.errors().empty());
}

void tst_select::select_all()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("all"), 1000));
    start_at(w, 2, {7, 7});
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(selection_of(w), QStringLiteral("0+1000"));
    QCOMPARE(cursor_of(w), QStringLiteral("2:7x7"));
    QCOMPARE(selected_cells(w), QStringLiteral("0-255"));
    // The last page: its bytes, not the cells past the end.
    set_page(4);
    QCOMPARE(selected_cells(w), QStringLiteral("0-231"));
    QCOMPARE(f.panel(4), QStringLiteral("Izbor: 1000 bajtova"));
    // Shift and a key then end the selection at the cursor's byte.
    QTest::keyClick(w.form().tabela, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(selection_of(w), QStringLiteral("0+872"));
}

void tst_select::shown_on_the_page_in_the_inspector_and_the_panel()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("shown"), 1000));
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(part_of<Tinspector_controller>(w).inspector() != nullptr);
    QCOMPARE(inspector_field(w, "Izbor od, dekadno"), QString());
    QCOMPARE(f.panel(4), QString());

    start_at(w, 1, {11, 16});
    for (int i = 0; i < 9; ++i)
        QTest::keyClick(w.form().tabela, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(selection_of(w), QStringLiteral("250+10"));
    // The cursor is on page 2 now: its first 4 bytes are marked.
    QCOMPARE(cursor_of(w), QStringLiteral("2:1x4"));
    QCOMPARE(selected_cells(w), QStringLiteral("0-3"));
    // Not the match's marks: those are a find's.
    QVERIFY(!w.form().tabela->is_marked({1, 1}));
    w.form().prethodni->click();
    QCOMPARE(selected_cells(w), QStringLiteral("250-255"));
    QCOMPARE(inspector_field(w, "Izbor od, dekadno"), QStringLiteral("250"));
    QCOMPARE(inspector_field(w, "Izbor od, hex"), QStringLiteral("0xFA"));
    QCOMPARE(inspector_field(w, "Izbor do, dekadno"), QStringLiteral("259"));
    QCOMPARE(inspector_field(w, "Izbor do, hex"), QStringLiteral("0x103"));
    QCOMPARE(inspector_field(w, "Izbor duzina, dekadno"), QStringLiteral("10"));
    QCOMPARE(inspector_field(w, "Izbor duzina, hex"), QStringLiteral("0xA"));
    QCOMPARE(f.panel(4), QStringLiteral("Izbor: 10 bajtova"));

    // Esc in the inspector closes it and leaves the selection; in the table it
    // clears the selection.
    QTest::keyClick(part_of<Tinspector_controller>(w).inspector(), Qt::Key_Escape);
    QVERIFY(!part_of<Tinspector_controller>(w).inspector()->isVisible());
    QCOMPARE(selection_of(w), QStringLiteral("250+10"));
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(w.form().tabela, Qt::Key_Escape);
    QCOMPARE(selected_cells(w), QString());
    QCOMPARE(inspector_field(w, "Izbor od, dekadno"), QString());
    QCOMPARE(inspector_field(w, "Izbor duzina, hex"), QString());
    QCOMPARE(f.panel(4), QString());
}

void tst_select::the_panel_gives_way_to_a_file_change()
{
    editor_fixture f;
    Teditor& w = f.window();
    const QString path = make_fixture_file(dir, QStringLiteral("grows"), 1000);
    f.open(path);
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.panel(4), QStringLiteral("Izbor: 1000 bajtova"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("more");
    }
    QVERIFY(QTest::qWaitFor([&] { return f.panel(4) == QStringLiteral("Promenjen, F5"); }, 5000));
    // A change of the selection leaves the notice on show.
    QTest::keyClick(w.form().tabela, Qt::Key_Escape);
    QCOMPARE(f.panel(4), QStringLiteral("Promenjen, F5"));
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.panel(4), QStringLiteral("Promenjen, F5"));
    // The file read again is another view of it: nothing selected, nothing noticed.
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(selection_of(w), QStringLiteral("none"));
    QCOMPARE(f.panel(4), QString());
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.panel(4), QStringLiteral("Izbor: 1004 bajta"));
    QVERIFY(f.errors().empty());
}

void tst_select::select_dialog_data()
{
    // A file of 1000 bytes, the cursor on byte 500 (page 2, row 16, column 5) and
    // bytes 10 to 19 selected before.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to_or_length");
    QTest::addColumn<bool>("is_length");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("cursor");  // on the first byte selected
    QTest::addColumn<QString>("error");

    QTest::newRow("from and to, hex") << "0x10"
                                      << "0x1F" << false << "16+16"
                                      << "1:2x1"
                                      << "";
    QTest::newRow("a length") << "300"
                              << "0x10" << true << "300+16"
                              << "2:3x13"
                              << "";
    QTest::newRow("relative to the cursor") << "-4"
                                            << "+4" << false << "496+9"
                                            << "2:16x1"
                                            << "";
    QTest::newRow("to the file's last byte") << "990"
                                             << "10" << true << "990+10"
                                             << "4:14x15"
                                             << "";
    QTest::newRow("the whole file") << "0"
                                    << "999" << false << "0+1000"
                                    << "1:1x1"
                                    << "";
    QTest::newRow("a last byte outside the file")
        << "10"
        << "1000" << false << "10+10"
        << "2:16x5"
        << "Last byte 1000 is outside the file (1000 bytes, offsets 0 to 999)";
    QTest::newRow("a length past the end")
        << "995"
        << "10" << true << "10+10"
        << "2:16x5"
        << "Length 10 from byte 995 runs past the end of the file (1000 bytes, offsets 0 to 999)";
    QTest::newRow("a last byte before the first") << "20"
                                                  << "19" << false << "10+10"
                                                  << "2:16x5"
                                                  << "Last byte 19 is before the first byte 20.";
    QTest::newRow("not an offset") << "deset"
                                   << "19" << false << "10+10"
                                   << "2:16x5"
                                   << "Not an offset: \"deset\"";
}

void tst_select::select_dialog()
{
    QFETCH(QString, from);
    QFETCH(QString, to_or_length);
    QFETCH(bool, is_length);
    QFETCH(QString, selection);
    QFETCH(QString, cursor);
    QFETCH(QString, error);

    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("dialog"), 1000));
    f.set_select_answer(select_request{QStringLiteral("10"), QStringLiteral("19"), false});
    w.form().Izaberi1->trigger();
    QCOMPARE(selection_of(w), QStringLiteral("10+10"));
    start_at(w, 2, {5, 16});

    f.set_select_answer(select_request{from, to_or_length, is_length});
    QTest::keyClick(&w, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(selection_of(w), selection);
    QCOMPARE(cursor_of(w), cursor);
    QCOMPARE(f.error_texts(), error.isEmpty() ? QStringList() : QStringList{error});

    // A cancelled dialog changes nothing.
    f.set_select_answer(std::nullopt);
    w.form().Izaberi1->trigger();
    QCOMPARE(selection_of(w), selection);
    QCOMPARE(cursor_of(w), cursor);
}

void tst_select::find_and_go_to_end_it()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_file_with(dir, QStringLiteral("found"), 1000, {{600, "AbC"}}));
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    f.set_go_to_answer(QStringLiteral("100"));
    QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(selection_of(w), QStringLiteral("none"));
    QCOMPARE(cursor_of(w), QStringLiteral("1:7x5"));

    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    f.set_find_answer(text_request("AbC", false));
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.wait_for_search());
    QCOMPARE(cursor_of(w), QStringLiteral("3:6x9"));
    QCOMPARE(selection_of(w), QStringLiteral("none"));
    QCOMPARE(selected_cells(w), QString());
    QCOMPARE(f.panel(4), QString());
    QVERIFY(f.errors().empty());
}

void tst_select::another_file_ends_it()
{
    editor_fixture f;
    Teditor& w = f.window();
    f.open(make_fixture_file(dir, QStringLiteral("first"), 1000));
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    f.open(make_fixture_file(dir, QStringLiteral("second"), 5000));
    QCOMPARE(selection_of(w), QStringLiteral("none"));
    QCOMPARE(selected_cells(w), QString());
    QCOMPARE(f.panel(4), QString());

    // A failed open leaves the selection and its marks as they were.
    QTest::keyClick(&w, Qt::Key_A, Qt::ControlModifier);
    f.open(dir.filePath(QStringLiteral("missing")));
    QCOMPARE(f.error_texts().size(), 1);
    QCOMPARE(selection_of(w), QStringLiteral("0+5000"));
    QCOMPARE(selected_cells(w), QStringLiteral("0-255"));
}

void tst_select::find_in_the_selection()
{
    // 10,000 bytes of zeros with "AbC" at 0, 300 and 9997, and "abc" at 5000.
    editor_fixture f;
    Teditor& w = f.window();
    f.open(
        make_file_with(dir, QStringLiteral("within"), 10000, {{0, "AbC"}, {300, "AbC"}, {5000, "abc"}, {9997, "AbC"}}));

    // Nothing selected: said so, nothing searched.
    f.set_find_answer(text_request("AbC", true));
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(f.notices(), QStringList{"Nista nije izabrano."});
    QVERIFY(!part_of<Tfind_controller>(w).searching());
    QCOMPARE(cursor_of(w), QStringLiteral("1:1x1"));
    // The dialog opens again with what was asked.
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.find_dialog_given().in_selection);

    // Bytes 100 to 6000: from the selection's first byte, not the cursor's.
    f.set_select_answer(select_request{QStringLiteral("100"), QStringLiteral("6000"), false});
    w.form().Izaberi1->trigger();
    start_at(w, 1, {1, 1});
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.wait_for_search());
    QCOMPARE(cursor_of(w), QStringLiteral("2:3x13"));
    // The selection stays, the match framed inside it.
    QCOMPARE(selection_of(w), QStringLiteral("100+5901"));
    QCOMPARE(marked_cells(w), QStringLiteral("44-46"));
    // Again: within the same bytes; the match at 9997 lies outside them.
    f.set_question_answer(true);
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(f.wait_for_search());
    QCOMPARE(f.questions(), QStringList{"Nije nadjeno do kraja izabranog. Traziti od pocetka izabranog?"});
    QCOMPARE(cursor_of(w), QStringLiteral("2:3x13"));

    // Backward, either case, in bytes 0 to 5001: "abc" at 5000 reaches past them.
    f.set_select_answer(select_request{QStringLiteral("0"), QStringLiteral("5002"), true});
    w.form().Izaberi1->trigger();
    f.set_find_answer(text_request("ABC", true, search_direction::backward, false));
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.wait_for_search());
    QCOMPARE(cursor_of(w), QStringLiteral("2:3x13"));
    QVERIFY(f.errors().empty());
}

void tst_select::a_find_in_the_selection_ends_with_it()
{
    // "NEEDLE" at 1,500,000 of one file and at 100 (and 3,000) of another.
    editor_fixture f;
    Teditor& w = f.window();
    const QString second = make_file_with(dir, QStringLiteral("second"), 4000, {{100, "NEEDLE"}, {3000, "NEEDLE"}});
    f.open(make_file_with(dir, QStringLiteral("first"), 3000000, {{1500000, "NEEDLE"}}));
    f.set_select_answer(select_request{QStringLiteral("1000000"), QStringLiteral("2000000"), false});
    w.form().Izaberi1->trigger();
    f.set_find_answer(text_request("NEEDLE", true));
    QTest::keyClick(&w, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.wait_for_search());
    QCOMPARE(w.cursor_offset(), 1500000);
    QCOMPARE(selection_of(w), QStringLiteral("1000000+1000001"));

    // Once the selection is gone, F3 searches the whole file: nothing after the
    // match, and the question is about the file, not the selection.
    QTest::keyClick(w.form().tabela, Qt::Key_Escape);
    QCOMPARE(selection_of(w), QStringLiteral("none"));
    f.set_question_answer(false);
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(f.wait_for_search());
    QCOMPARE(f.questions(), QStringList{"Nije nadjeno do kraja fajla. Traziti od pocetka?"});

    // Another file: F3 searches it whole, from the cursor.
    f.open(second);
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(f.wait_for_search());
    QCOMPARE(w.cursor_offset(), 100);
    QTest::keyClick(&w, Qt::Key_F3);
    QVERIFY(f.wait_for_search());
    QCOMPARE(w.cursor_offset(), 3000);
    QCOMPARE(f.notices(), QStringList());
    QVERIFY(f.errors().empty());
}

QTEST_MAIN(tst_select)
#include "tst_select.moc"
