// The string grid: cell state, current-cell writes and their nested runs, real
// key, wheel and mouse events on a shown grid, and what it draws.

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/errors.h"
#include "editor_fixture.h"
#include "ui/base/byte_glyph.h"
#include "ui/grid/cell_texts.h"
#include "ui/base/error_box.h"
#include "ui/grid/grid_cells.h"
#include "ui/grid/string_grid.h"

using namespace vantrel;

namespace {

// A grid as the window holds it: 502 x 310, the ring at size 0, shown in an
// active window beside another focusable control, with the focus, counting the
// runs of its click callback. Errors that reach the error box are collected.
struct shown_grid {
    QWidget window;
    TstringGrid* grid = new TstringGrid(&window);
    QLineEdit* other = new QLineEdit(&window);
    int runs = 0;
    QStringList errors;
    Tseam<void(const QString&, const QString&, const QString&)>::function previous_box;

    shown_grid()
    {
        grid->setGeometry(0, 0, 502, 310);
        other->setGeometry(0, 320, 100, 20);
        for (int ring : {0, 17}) {
            grid->set_col_width(ring, 0);
            grid->set_row_height(ring, 0);
        }
        window.resize(520, 350);
        window.show();
        window.activateWindow();
        grid->setFocus();
        previous_box =
            error_box().replace([this](const QString&, const QString& text, const QString&) { errors << text; });
    }
    ~shown_grid() { (void)error_box().replace(previous_box); }

    // Puts the cursor at `cell` without counting the runs this causes.
    void place(grid_cell cell)
    {
        grid->set_on_click({});
        grid->set_col(cell.col);
        grid->set_row(cell.row);
        count_runs();
    }
    void count_runs()
    {
        runs = 0;
        grid->set_on_click([this] { ++runs; });
    }
    [[nodiscard]] grid_cell cursor() const { return {grid->col(), grid->row()}; }

    // A point in client coordinates: (0,0) is the client area's top-left pixel.
    // At 502 x 310 the client area is 498 x 306, so 497 and 305 are its last
    // pixel lines, where the ring's zero-size cells are hit.
    [[nodiscard]] QPoint in_client(int x, int y) const { return grid->client_rect().topLeft() + QPoint(x, y); }
    // The middle of a cell's face (the ring at size 0).
    [[nodiscard]] QPoint centre(grid_cell cell) const
    {
        return in_client(1 + (cell.col - 1) * 31 + 15, 1 + (cell.row - 1) * 19 + 9);
    }

    void wheel(int delta_y) { vantrel::testing::send_wheel(grid, delta_y); }
    void move_held(QPoint pos) { vantrel::testing::send_held_move(grid, pos); }
    // One step of the timer that moves the cursor while the pointer is outside.
    void drag_tick()
    {
        auto* timer = grid->findChild<QTimer*>();
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QMetaObject::invokeMethod(timer, "timeout");
    }
    [[nodiscard]] bool drag_timer_active() const { return grid->findChild<QTimer*>()->isActive(); }
};

QString cell_name(grid_cell cell)
{
    return QStringLiteral("(%1,%2)").arg(cell.col).arg(cell.row);
}

}  // namespace

namespace vantrel {
// Names a cell in failure messages.
char* toString(const grid_cell& cell)
{
    return qstrdup(qPrintable(cell_name(cell)));
}
}  // namespace vantrel

Q_DECLARE_METATYPE(code_page)
Q_DECLARE_METATYPE(grid_cell)
Q_DECLARE_METATYPE(grid_key)

class tst_string_grid : public QObject {
    Q_OBJECT
private slots:
    // What a byte is drawn as.
    void glyphs_data();
    void glyphs();
    void glyph_placeholder_counts();

    // Cell state.
    void cells_keep_bytes();
    void sizes();
    void index_out_of_range_data();
    void index_out_of_range();
    void cells_write_rules_data();
    void cells_write_rules();

    // Texts prepared for drawing.
    void cell_texts_kept_and_made_again();
    void cell_texts_follow_font();
    void hex_texts_data();
    void hex_texts();
    void texts_sit_whole_in_a_cell();

    // Current-cell writes and their nested runs.
    void write_runs_callback_inside();
    void nested_runs_finish_before_outer_write_returns();
    void ring_rule_that_fails_abandons_outer_run();
    void callback_error_leaves_cursor_where_failing_step_left_it();

    // Real events on the shown grid.
    void keys_data();
    void keys();
    void key_error_reaches_error_box();
    void wheel_data();
    void wheel();
    void click_and_press();
    void press_on_pixel_data();
    void press_on_pixel();
    void press_when_view_scrolled();
    void drag_follows_pointer();
    void drag_outside_steps_towards_pointer();
    void double_click();
    void focus_show_resize_scroll_run_nothing();
    void visible_cells_shown_whole();
    void moves_repaint_what_changed();

    // Drawing.
    void grab_shows_glyphs();
    void many_distinct_texts_still_drawn();
    void cells_past_client_area_end_at_its_edge();
    void marks_are_drawn_apart_and_kept_or_dropped();
};

// ---- glyphs ---------------------------------------------------------------------

void tst_string_grid::glyphs_data()
{
    QTest::addColumn<code_page>("page");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("code");  // expected character; U+00B7 for a placeholder
    QTest::addColumn<bool>("placeholder");
    QTest::addColumn<int>("character");  // the code page's character; -1 where it has none

    struct row_t {
        int byte;
        int cp1250;
        bool undefined_1250;
        int cp1252;
        bool undefined_1252;
    };
    const row_t rows[] = {
        {0x00, 0x00B7, true, 0x00B7, true},   {0x01, 0x00B7, true, 0x00B7, true},
        {0x0F, 0x00B7, true, 0x00B7, true},   {0x10, 0x00B7, true, 0x00B7, true},
        {0x1F, 0x00B7, true, 0x00B7, true},   {0x20, 0x0020, false, 0x0020, false},
        {0x41, 0x0041, false, 0x0041, false}, {0x7E, 0x007E, false, 0x007E, false},
        {0x7F, 0x00B7, true, 0x00B7, true},   {0x80, 0x20AC, false, 0x20AC, false},
        {0x81, 0x00B7, true, 0x00B7, true},   {0x83, 0x00B7, true, 0x0192, false},
        {0x88, 0x00B7, true, 0x02C6, false},  {0x8A, 0x0160, false, 0x0160, false},
        {0x8D, 0x0164, false, 0x00B7, true},  {0x8F, 0x0179, false, 0x00B7, true},
        {0x90, 0x00B7, true, 0x00B7, true},   {0x98, 0x00B7, true, 0x02DC, false},
        {0x9A, 0x0161, false, 0x0161, false}, {0x9D, 0x0165, false, 0x00B7, true},
        {0xB7, 0x00B7, false, 0x00B7, false},  // the real middle dot: not a placeholder
        {0xC8, 0x010C, false, 0x00C8, false}, {0xE8, 0x010D, false, 0x00E8, false},
        {0xFE, 0x0163, false, 0x00FE, false}, {0xFF, 0x02D9, false, 0x00FF, false},
    };
    // A placeholder stands for a control code (the byte's own code in both code
    // pages) or for a byte the code page leaves undefined (no character).
    const auto character = [](int byte, int code, bool placeholder) {
        if (!placeholder)
            return code;
        return byte < 0x20 || byte == 0x7F ? byte : -1;
    };
    for (const row_t& r : rows) {
        QTest::addRow("cp1250 0x%02X", r.byte) << code_page::windows_1250 << r.byte << r.cp1250 << r.undefined_1250
                                               << character(r.byte, r.cp1250, r.undefined_1250);
        QTest::addRow("cp1252 0x%02X", r.byte) << code_page::windows_1252 << r.byte << r.cp1252 << r.undefined_1252
                                               << character(r.byte, r.cp1252, r.undefined_1252);
    }
}

void tst_string_grid::glyphs()
{
    QFETCH(code_page, page);
    QFETCH(int, byte);
    QFETCH(int, code);
    QFETCH(bool, placeholder);
    QFETCH(int, character);
    const byte_glyph& glyph = glyph_for(page, static_cast<std::uint8_t>(byte));
    QCOMPARE(glyph.text, QString(QChar(code)));
    QCOMPARE(glyph.placeholder, placeholder);
    QCOMPARE(glyph.character ? static_cast<int>(*glyph.character) : -1, character);
}

void tst_string_grid::glyph_placeholder_counts()
{
    // 33 control codes and 5 bytes each code page leaves undefined.
    for (code_page page : {code_page::windows_1250, code_page::windows_1252}) {
        int placeholders = 0;
        int undefined = 0;
        for (int byte = 0; byte < 256; ++byte) {
            const byte_glyph& glyph = glyph_for(page, static_cast<std::uint8_t>(byte));
            QCOMPARE(glyph.text.size(), 1);
            placeholders += glyph.placeholder;
            undefined += !glyph.character;
        }
        QCOMPARE(placeholders, 38);
        QCOMPARE(undefined, 5);
    }
}

// ---- cell state -------------------------------------------------------------------

void tst_string_grid::cells_keep_bytes()
{
    TstringGrid grid;
    QCOMPARE(grid.cell(5, 5), std::string());
    QCOMPARE(grid.cell(17, 17), std::string());
    for (int byte = 0; byte < 256; ++byte) {
        const char one = static_cast<char>(byte);
        grid.set_cell(byte % 16 + 1, byte / 16 + 1, std::string_view(&one, 1));
    }
    for (int byte = 0; byte < 256; ++byte) {
        const std::string& text = grid.cell(byte % 16 + 1, byte / 16 + 1);
        QCOMPARE(text.size(), std::size_t{1});
        QCOMPARE(static_cast<unsigned char>(text[0]), static_cast<unsigned char>(byte));
    }
    grid.set_cell(3, 4, "kraj");
    QCOMPARE(grid.cell(3, 4), std::string("kraj"));
    grid.set_cell(3, 4, "");
    QCOMPARE(grid.cell(3, 4), std::string());
}

void tst_string_grid::sizes()
{
    TstringGrid grid;
    QCOMPARE(grid.col_width(0), 30);
    QCOMPARE(grid.col_width(17), 30);
    QCOMPARE(grid.row_height(0), 18);
    QCOMPARE(grid.row_height(17), 18);
    grid.set_col_width(17, 0);
    grid.set_row_height(0, 0);
    QCOMPARE(grid.col_width(17), 0);
    QCOMPARE(grid.col_width(16), 30);
    QCOMPARE(grid.row_height(0), 0);
    QCOMPARE(grid.row_height(1), 18);
}

void tst_string_grid::index_out_of_range_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("-1") << -1;
    QTest::newRow("18") << 18;
    QTest::newRow("-2147483648") << std::numeric_limits<int>::min();
}

void tst_string_grid::index_out_of_range()
{
    QFETCH(int, index);
    TstringGrid grid;
    grid.set_col(4);
    grid.set_row(6);
    int runs = 0;
    grid.set_on_click([&] { ++runs; });
    auto expect_refusal = [&](const std::function<void()>& write) {
        try {
            write();
            QFAIL("no error");
        } catch (const program_error& error) {
            QCOMPARE(std::string(error.what()), std::string("Grid index out of range"));
        }
    };
    expect_refusal([&] { grid.set_col(index); });
    expect_refusal([&] { grid.set_row(index); });
    expect_refusal([&] { grid.set_cell(index, 1, "x"); });
    expect_refusal([&] { grid.set_cell(1, index, "x"); });
    expect_refusal([&] { (void)grid.cell(index, 1); });
    expect_refusal([&] { grid.set_col_width(index, 0); });
    expect_refusal([&] { grid.set_row_height(index, 0); });
    QCOMPARE(grid.col(), 4);
    QCOMPARE(grid.row(), 6);
    QCOMPARE(runs, 0);
}

void tst_string_grid::cells_write_rules_data()
{
    QTest::addColumn<grid_cell>("from");
    QTest::addColumn<int>("top_row");
    QTest::addColumn<QString>("write");  // "col", "row" (a program write) or "key"
    QTest::addColumn<int>("value");      // the index written, or a grid_key
    QTest::addColumn<grid_cell>("to");
    QTest::addColumn<int>("top_row_after");
    QTest::addColumn<QStringList>("log");  // moves told, callback runs and errors, in order

    const int right = int(grid_key::right);
    QTest::newRow("col write: told, then run") << grid_cell{8, 8} << 0 << "col" << 5 << grid_cell{5, 8} << 0
                                               << QStringList{"moved (8,8) top 0 -> (5,8) top 0", "run at (5,8)"};
    QTest::newRow("col write of the current value")
        << grid_cell{8, 8} << 0 << "col" << 8 << grid_cell{8, 8} << 0 << QStringList{};
    QTest::newRow("row write into row 0 scrolls back")
        << grid_cell{8, 8} << 1 << "row" << 0 << grid_cell{8, 0} << 0
        << QStringList{"moved (8,8) top 1 -> (8,0) top 0", "run at (8,0)"};
    QTest::newRow("row write elsewhere keeps the scroll")
        << grid_cell{8, 8} << 1 << "row" << 17 << grid_cell{8, 17} << 1
        << QStringList{"moved (8,8) top 1 -> (8,17) top 1", "run at (8,17)"};
    QTest::newRow("row write of 18") << grid_cell{8, 8} << 1 << "row" << 18 << grid_cell{8, 8} << 1
                                     << QStringList{"Grid index out of range"};
    QTest::newRow("col write of -1") << grid_cell{8, 8} << 0 << "col" << -1 << grid_cell{8, 8} << 0
                                     << QStringList{"Grid index out of range"};
    QTest::newRow("key that moves") << grid_cell{8, 8} << 0 << "key" << right << grid_cell{9, 8} << 0
                                    << QStringList{"moved (8,8) top 0 -> (9,8) top 0", "run at (9,8)"};
    QTest::newRow("key at the edge") << grid_cell{17, 8} << 0 << "key" << right << grid_cell{17, 8} << 0
                                     << QStringList{};
    QTest::newRow("key that only scrolls") << grid_cell{8, 8} << 0 << "key" << int(grid_key::ctrl_down)
                                           << grid_cell{8, 8} << 1 << QStringList{"moved (8,8) top 0 -> (8,8) top 1"};
    QTest::newRow("page down moves and scrolls")
        << grid_cell{8, 1} << 0 << "key" << int(grid_key::page_down) << grid_cell{8, 17} << 1
        << QStringList{"moved (8,1) top 0 -> (8,17) top 1", "run at (8,17)"};
}

void tst_string_grid::cells_write_rules()
{
    // The state alone, without a widget: the move is told (for the repaint) before
    // the callback runs, and both see the cursor already moved.
    QFETCH(grid_cell, from);
    QFETCH(int, top_row);
    QFETCH(QString, write);
    QFETCH(int, value);
    QFETCH(grid_cell, to);
    QFETCH(int, top_row_after);
    QFETCH(QStringList, log);

    Tgrid_cells cells;
    cells.move_cursor(from, grid_view{top_row});
    QStringList seen;
    cells.set_on_moved([&](grid_cell was, grid_view view_was) {
        seen << QStringLiteral("moved %1 top %2 -> %3 top %4")
                    .arg(cell_name(was))
                    .arg(view_was.top_row)
                    .arg(cell_name(cells.cursor()))
                    .arg(cells.view().top_row);
    });
    cells.set_on_click([&] { seen << QStringLiteral("run at %1").arg(cell_name(cells.cursor())); });
    try {
        if (write == u"col")
            cells.set_col(value);
        else if (write == u"row")
            cells.set_row(value);
        else
            cells.press_key(static_cast<grid_key>(value));
    } catch (const program_error& error) {
        seen << QString::fromStdString(error.what());
    }
    QCOMPARE(seen, log);
    QCOMPARE(cells.cursor(), to);
    QCOMPARE(cells.view().top_row, top_row_after);
}

// ---- texts prepared for drawing ---------------------------------------------------

void tst_string_grid::cell_texts_kept_and_made_again()
{
    Tcell_texts texts;
    texts.set_font(viewer_font());
    texts.prepare_bytes();
    const std::vector<std::string> held{"kraj", "t5", "t648", "A", ""};

    // All 256 one-byte texts are there; an empty text draws nothing.
    QVERIFY(texts.find("A"));
    QVERIFY(texts.find(std::string_view("\0", 1)));
    QVERIFY(!texts.find(""));
    // Bytes shown and placeholders (drawn dimmed) come in runs of their own.
    const std::string_view mixed_bytes = "A\x07\x07"
                                         "B";
    texts.keep(mixed_bytes, held);
    const Tcell_texts::prepared_text* mixed = texts.find(mixed_bytes);
    QVERIFY(mixed);
    QCOMPARE(mixed->runs.size(), std::size_t{3});
    QCOMPARE(mixed->runs[0].placeholder, false);
    QCOMPARE(mixed->runs[1].placeholder, true);
    QCOMPARE(mixed->runs[2].placeholder, false);
    QCOMPARE(mixed->runs[0].x, 0);
    QVERIFY(mixed->runs[0].x < mixed->runs[1].x && mixed->runs[1].x < mixed->runs[2].x);
    QVERIFY(mixed->width > mixed->runs[2].x);

    // Up to 648 distinct longer texts are kept (this one, "kraj" and 646 more) ...
    texts.keep("kraj", held);
    for (int n = 0; n < 646; ++n)
        texts.keep("t" + std::to_string(n), held);
    QVERIFY(texts.find("t0"));
    QVERIFY(texts.find("t645"));
    QVERIFY(!texts.find("t646"));  // never kept
    // ... and the next one makes them again from the texts the cells hold.
    texts.keep("t648", held);
    QVERIFY(texts.find("t648"));
    QVERIFY(texts.find("t5"));
    QVERIFY(texts.find("kraj"));
    QVERIFY(!texts.find("t0"));
    QVERIFY(!texts.find("t645"));
    QVERIFY(!texts.find(mixed_bytes));
    QVERIFY(texts.find("A"));
}

void tst_string_grid::cell_texts_follow_font()
{
    QFont small = viewer_font();
    small.setPixelSize(10);
    QFont large = small;
    large.setPixelSize(30);
    Tcell_texts texts;
    texts.set_font(small);
    texts.prepare_bytes();
    texts.keep("kraj", std::vector<std::string>{"kraj"});
    const int kraj_small = texts.find("kraj")->width;
    const int w_small = texts.find("W")->width;
    const int line_small = texts.line_height();
    QVERIFY(kraj_small > 0 && w_small > 0 && line_small > 0);

    // The longer texts are made again at once; the one-byte texts and the line
    // height at the next prepare_bytes(), once for any number of font changes.
    texts.set_font(large);
    QVERIFY(texts.find("kraj")->width > 2 * kraj_small);
    QCOMPARE(texts.find("W")->width, w_small);
    texts.prepare_bytes();
    QVERIFY(texts.find("W")->width > 2 * w_small);
    QVERIFY(texts.line_height() > 2 * line_small);
}

void tst_string_grid::hex_texts_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("digits");
    for (const auto& [byte, digits] : {std::pair{0x00, "00"},
                                       {0x01, "01"},
                                       {0x0F, "0F"},
                                       {0x10, "10"},
                                       {0x41, "41"},
                                       {0x7F, "7F"},
                                       {0x80, "80"},
                                       {0x9A, "9A"},
                                       {0xFE, "FE"},
                                       {0xFF, "FF"}})
        QTest::addRow("0x%02X", byte) << byte << QString::fromLatin1(digits);
}

void tst_string_grid::hex_texts()
{
    // In the hex view a one-byte text is its two capital digits, all shown at full
    // strength; longer texts are the same in both views.
    QFETCH(int, byte);
    QFETCH(QString, digits);
    Tcell_texts texts;
    texts.set_font(viewer_font());
    texts.prepare_bytes(byte_view::hex);
    const char one = static_cast<char>(byte);
    const Tcell_texts::prepared_text* hex = texts.find(std::string_view(&one, 1), byte_view::hex);
    QVERIFY(hex);
    QCOMPARE(hex->runs.size(), std::size_t{1});
    QCOMPARE(hex->runs[0].text.text(), digits);
    QVERIFY(!hex->runs[0].placeholder);
    // The width rounded up from fractions of a pixel.
    QVERIFY(std::abs(hex->width - QFontMetrics(viewer_font()).horizontalAdvance(digits)) <= 1);
    texts.keep("kraj", std::vector<std::string>{"kraj"});
    QCOMPARE(texts.find("kraj", byte_view::hex), texts.find("kraj", byte_view::glyphs));
}

void tst_string_grid::texts_sit_whole_in_a_cell()
{
    // In the window's font every text a byte cell can hold, in either view, fits
    // the 30 x 18 face of a cell beside its 2-pixel margin: none is cut.
    Tcell_texts texts;
    texts.set_font(viewer_font());
    const std::vector<std::string> held{"kraj", "16"};
    texts.keep("kraj", held);
    texts.keep("16", held);
    for (const byte_view view : {byte_view::glyphs, byte_view::hex}) {
        texts.prepare_bytes(view);
        QVERIFY(texts.line_height() <= 18);
        for (int byte = 0; byte < 256; ++byte) {
            const char one = static_cast<char>(byte);
            const int width = texts.find(std::string_view(&one, 1), view)->width;
            QVERIFY2(width <= 28, qPrintable(QStringLiteral("byte %1: %2 px").arg(byte).arg(width)));
        }
    }
    QVERIFY(texts.find("kraj")->width <= 28);
    QVERIFY(texts.find("16")->width <= 28);
}

// ---- current-cell writes ------------------------------------------------------------

void tst_string_grid::write_runs_callback_inside()
{
    TstringGrid grid;
    QStringList seen;
    grid.set_on_click([&] { seen << cell_name({grid.col(), grid.row()}); });

    grid.set_col(3);
    QCOMPARE(seen, QStringList{"(3,0)"});  // ran inside the write, cursor already moved
    grid.set_col(3);
    grid.set_row(0);
    QCOMPARE(seen.size(), 1);  // equal values run nothing
    grid.set_row(17);
    grid.set_row(0);
    QCOMPARE(seen, (QStringList{"(3,0)", "(3,17)", "(3,0)"}));
}

void tst_string_grid::nested_runs_finish_before_outer_write_returns()
{
    // A callback in the manner of the window's ring rules: row 17 goes on to row 1.
    TstringGrid grid;
    grid.set_row(5);
    QStringList order;
    grid.set_on_click([&] {
        const int row = grid.row();
        order << QStringLiteral("run %1 begins").arg(row);
        if (row == 17)
            grid.set_row(1);
        order << QStringLiteral("run %1 ends at row %2").arg(row).arg(grid.row());
    });
    grid.set_row(17);
    order << QStringLiteral("write returns at row %1").arg(grid.row());
    QCOMPARE(order, (QStringList{"run 17 begins", "run 1 begins", "run 1 ends at row 1", "run 17 ends at row 1",
                                 "write returns at row 1"}));
}

void tst_string_grid::ring_rule_that_fails_abandons_outer_run()
{
    // Column 0 goes on to column 16 and one row up. From row 0 the row write
    // is refused: the error leaves both runs and the cursor stays at (16,0).
    TstringGrid grid;
    grid.set_col(5);
    QStringList order;
    grid.set_on_click([&] {
        order << QStringLiteral("run at %1").arg(cell_name({grid.col(), grid.row()}));
        if (grid.col() == 0) {
            grid.set_col(16);
            grid.set_row(grid.row() - 1);
            order << "rule finished";
        }
    });
    try {
        grid.set_col(0);
        QFAIL("no error");
    } catch (const program_error& error) {
        QCOMPARE(std::string(error.what()), std::string("Grid index out of range"));
    }
    QCOMPARE(order, (QStringList{"run at (0,0)", "run at (16,0)"}));
    QCOMPARE(grid.col(), 16);
    QCOMPARE(grid.row(), 0);

    // From row 5 the same rule runs to its end.
    grid.set_on_click({});
    grid.set_row(5);
    grid.set_col(5);
    order.clear();
    grid.set_on_click([&] {
        order << QStringLiteral("run at %1").arg(cell_name({grid.col(), grid.row()}));
        if (grid.col() == 0) {
            grid.set_col(16);
            grid.set_row(grid.row() - 1);
        }
    });
    grid.set_col(0);
    QCOMPARE(order, (QStringList{"run at (0,5)", "run at (16,5)", "run at (16,4)"}));
    QCOMPARE(grid.col(), 16);
    QCOMPARE(grid.row(), 4);
}

void tst_string_grid::callback_error_leaves_cursor_where_failing_step_left_it()
{
    TstringGrid grid;
    grid.set_row(5);
    QStringList order;
    grid.set_on_click([&] {
        order << QStringLiteral("run at row %1").arg(grid.row());
        if (grid.row() == 17) {
            grid.set_row(1);
            order << "after the nested run";
        } else if (grid.row() == 1) {
            throw io_error::of(io_code::read_beyond_end);
        }
    });
    try {
        grid.set_row(17);
        QFAIL("no error");
    } catch (const io_error& error) {
        QCOMPARE(error.code(), 100);
        QCOMPARE(std::string(error.what()), std::string("Read beyond end of file"));
    }
    QCOMPARE(order, (QStringList{"run at row 17", "run at row 1"}));
    QCOMPARE(grid.row(), 1);
}

// ---- events ---------------------------------------------------------------------------

void tst_string_grid::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<grid_cell>("from");
    QTest::addColumn<grid_cell>("to");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("top_row");

    const int none = Qt::NoModifier;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("right moves") << int(Qt::Key_Right) << none << grid_cell{8, 8} << grid_cell{9, 8} << 1 << 0;
    QTest::newRow("left at column 0") << int(Qt::Key_Left) << none << grid_cell{0, 8} << grid_cell{0, 8} << 0 << 0;
    QTest::newRow("shift+right moves") << int(Qt::Key_Right) << shift << grid_cell{8, 8} << grid_cell{9, 8} << 1 << 0;
    QTest::newRow("down into row 17") << int(Qt::Key_Down) << none << grid_cell{8, 16} << grid_cell{8, 17} << 1 << 0;
    QTest::newRow("home at column 0") << int(Qt::Key_Home) << none << grid_cell{0, 5} << grid_cell{0, 5} << 0 << 0;
    QTest::newRow("ctrl+home") << int(Qt::Key_Home) << ctrl << grid_cell{8, 8} << grid_cell{0, 0} << 1 << 0;
    QTest::newRow("ctrl+end") << int(Qt::Key_End) << ctrl << grid_cell{8, 8} << grid_cell{17, 17} << 1 << 0;
    QTest::newRow("tab wraps") << int(Qt::Key_Tab) << none << grid_cell{17, 8} << grid_cell{0, 9} << 1 << 0;
    QTest::newRow("backtab wraps") << int(Qt::Key_Backtab) << shift << grid_cell{0, 8} << grid_cell{17, 7} << 1 << 0;
    QTest::newRow("shift+tab wraps") << int(Qt::Key_Tab) << shift << grid_cell{0, 8} << grid_cell{17, 7} << 1 << 0;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << none << grid_cell{8, 1} << grid_cell{8, 17} << 1 << 1;
    QTest::newRow("page down at row 17") << int(Qt::Key_PageDown) << none << grid_cell{8, 17} << grid_cell{8, 17} << 0
                                         << 1;
    QTest::newRow("ctrl+page up") << int(Qt::Key_PageUp) << ctrl << grid_cell{8, 8} << grid_cell{8, 0} << 1 << 0;
    QTest::newRow("ctrl+down scrolls only")
        << int(Qt::Key_Down) << ctrl << grid_cell{8, 8} << grid_cell{8, 8} << 0 << 1;
    QTest::newRow("letter is not ours") << int(Qt::Key_A) << none << grid_cell{8, 8} << grid_cell{8, 8} << 0 << 0;
}

void tst_string_grid::keys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(grid_cell, from);
    QFETCH(grid_cell, to);
    QFETCH(int, runs);
    QFETCH(int, top_row);

    shown_grid fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    fixture.place(from);
    QVERIFY(fixture.grid->hasFocus());
    QTest::keyClick(fixture.grid, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(fixture.cursor(), to);
    QCOMPARE(fixture.runs, runs);
    QCOMPARE(fixture.grid->view().top_row, top_row);
    QVERIFY2(fixture.grid->hasFocus(), "the key moved the focus away");
    QVERIFY(fixture.errors.isEmpty());
}

void tst_string_grid::key_error_reaches_error_box()
{
    // Ctrl+Home with a ring rule that sets column 16 and then row -1: the refusal
    // travels out of both runs to the key's entry, which shows it once.
    shown_grid fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    fixture.place({5, 3});
    TstringGrid* grid = fixture.grid;
    grid->set_on_click([grid] {
        if (grid->col() == 0) {
            grid->set_col(16);
            grid->set_row(grid->row() - 1);
        }
    });
    QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(fixture.errors, QStringList{"Grid index out of range."});
    QCOMPARE(fixture.cursor(), (grid_cell{16, 0}));
}

void tst_string_grid::wheel_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("deltas");
    QTest::addColumn<int>("want_row");
    QTest::addColumn<QList<int>>("runs_after_each");

    QTest::newRow("towards the user in two halves") << 8 << QList<int>{-60, -60} << 9 << QList<int>{0, 1};
    QTest::newRow("away in two halves") << 8 << QList<int>{60, 60} << 7 << QList<int>{0, 1};
    QTest::newRow("two notches at once") << 8 << QList<int>{-240} << 10 << QList<int>{2};
    QTest::newRow("halves that cancel") << 8 << QList<int>{-60, 60, -60} << 8 << QList<int>{0, 0, 0};
    QTest::newRow("rest kept") << 8 << QList<int>{-90, -90, -60} << 10 << QList<int>{0, 1, 2};
    QTest::newRow("towards at row 17") << 17 << QList<int>{-120} << 17 << QList<int>{0};
    QTest::newRow("away at row 0") << 0 << QList<int>{120} << 0 << QList<int>{0};
    QTest::newRow("towards at row 16") << 16 << QList<int>{-120, -120} << 17 << QList<int>{1, 1};
}

void tst_string_grid::wheel()
{
    QFETCH(int, row);
    QFETCH(QList<int>, deltas);
    QFETCH(int, want_row);
    QFETCH(QList<int>, runs_after_each);

    shown_grid fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    QVERIFY(fixture.grid->hasFocus());
    fixture.place({5, row});
    for (qsizetype i = 0; i < deltas.size(); ++i) {
        fixture.wheel(deltas[i]);
        QCOMPARE(fixture.runs, runs_after_each[i]);
    }
    QCOMPARE(fixture.grid->row(), want_row);
    QCOMPARE(fixture.grid->col(), 5);

    // Without the focus the wheel does nothing.
    fixture.other->setFocus();
    QVERIFY(!fixture.grid->hasFocus());
    const int runs = fixture.runs;
    fixture.wheel(deltas.size() == 1 ? -deltas[0] : 120);
    fixture.wheel(-240);
    QCOMPARE(fixture.runs, runs);
    QCOMPARE(fixture.grid->row(), want_row);
}

void tst_string_grid::click_and_press()
{
    shown_grid fixture;
    fixture.count_runs();

    // The press moves the cursor; the release runs the callback.
    QTest::mousePress(fixture.grid, Qt::LeftButton, {}, fixture.centre({3, 4}));
    QCOMPARE(fixture.cursor(), (grid_cell{3, 4}));
    QCOMPARE(fixture.runs, 0);
    QTest::mouseRelease(fixture.grid, Qt::LeftButton, {}, fixture.centre({3, 4}));
    QCOMPARE(fixture.runs, 1);

    // A click on the current cell runs it too.
    QTest::mouseClick(fixture.grid, Qt::LeftButton, {}, fixture.centre({3, 4}));
    QCOMPARE(fixture.runs, 2);

    // A press outside every cell (just outside the client area), and its release, run nothing.
    QTest::mouseClick(fixture.grid, Qt::LeftButton, {}, fixture.in_client(-1, -1));
    QTest::mouseClick(fixture.grid, Qt::LeftButton, {}, fixture.in_client(498, 306));
    QCOMPARE(fixture.runs, 2);
    QCOMPARE(fixture.cursor(), (grid_cell{3, 4}));

    // The right button runs nothing either.
    QTest::mouseClick(fixture.grid, Qt::RightButton, {}, fixture.centre({6, 6}));
    QCOMPARE(fixture.runs, 2);
    QCOMPARE(fixture.cursor(), (grid_cell{3, 4}));
}

void tst_string_grid::press_on_pixel_data()
{
    QTest::addColumn<QPoint>("pos");  // client coordinates (shown_grid::in_client)
    QTest::addColumn<bool>("hit");
    QTest::addColumn<grid_cell>("cell");

    // The ring cells have size 0 and are hit on the grid line that follows each:
    // the client area's outermost pixel lines.
    QTest::newRow("leftmost line") << QPoint(0, 98) << true << grid_cell{0, 6};
    QTest::newRow("rightmost line") << QPoint(497, 98) << true << grid_cell{17, 6};
    QTest::newRow("top line") << QPoint(98, 0) << true << grid_cell{4, 0};
    QTest::newRow("bottom line") << QPoint(98, 305) << true << grid_cell{4, 17};
    QTest::newRow("top-left corner") << QPoint(0, 0) << true << grid_cell{0, 0};
    QTest::newRow("bottom-right corner") << QPoint(497, 305) << true << grid_cell{17, 17};
    // A cell's face and the line after it belong to it.
    QTest::newRow("first pixel of column 1") << QPoint(1, 98) << true << grid_cell{1, 6};
    QTest::newRow("line after column 1") << QPoint(31, 98) << true << grid_cell{1, 6};
    QTest::newRow("first pixel of column 2") << QPoint(32, 98) << true << grid_cell{2, 6};
    QTest::newRow("line after row 1") << QPoint(98, 19) << true << grid_cell{4, 1};
    QTest::newRow("first pixel of row 2") << QPoint(98, 20) << true << grid_cell{4, 2};
    QTest::newRow("last pixel of column 16") << QPoint(496, 98) << true << grid_cell{16, 6};
    // Outside the client area (the frame, or the margin inside a thinner one) no cell is hit.
    QTest::newRow("left of the client area") << QPoint(-1, 98) << false << grid_cell{};
    QTest::newRow("right of the client area") << QPoint(498, 98) << false << grid_cell{};
    QTest::newRow("above the client area") << QPoint(98, -1) << false << grid_cell{};
    QTest::newRow("below the client area") << QPoint(98, 306) << false << grid_cell{};
}

void tst_string_grid::press_on_pixel()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, hit);
    QFETCH(grid_cell, cell);

    shown_grid fixture;
    QCOMPARE(fixture.grid->client_rect().size(), QSize(498, 306));
    pos = fixture.in_client(pos.x(), pos.y());
    fixture.place({8, 8});
    grid_cell found{-1, -1};
    QCOMPARE(fixture.grid->cell_at(pos, found), hit);
    QTest::mouseClick(fixture.grid, Qt::LeftButton, {}, pos);
    if (hit) {
        QCOMPARE(found, cell);
        QCOMPARE(fixture.cursor(), cell);
        QCOMPARE(fixture.runs, 1);
    } else {
        QCOMPARE(fixture.cursor(), (grid_cell{8, 8}));
        QCOMPARE(fixture.runs, 0);
    }
}

void tst_string_grid::press_when_view_scrolled()
{
    // Scrolled by one row, row 0 is not shown: row 1 starts at the top.
    shown_grid fixture;
    fixture.place({8, 8});
    QTest::keyClick(fixture.grid, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(fixture.grid->view().top_row, 1);
    QCOMPARE(fixture.runs, 0);
    QCOMPARE(fixture.grid->cell_rect({4, 1}), QRect(fixture.in_client(94, 0), QSize(30, 18)));
    QVERIFY(fixture.grid->cell_rect({4, 0}).isEmpty());

    QTest::mouseClick(fixture.grid, Qt::LeftButton, {}, fixture.in_client(98, 0));
    QCOMPARE(fixture.cursor(), (grid_cell{4, 1}));
    QCOMPARE(fixture.runs, 1);
    // Row 17's line now lies one pixel higher; below it there is no cell.
    QTest::mouseClick(fixture.grid, Qt::LeftButton, {}, fixture.in_client(98, 304));
    QCOMPARE(fixture.cursor(), (grid_cell{4, 17}));
    QTest::mouseClick(fixture.grid, Qt::LeftButton, {}, fixture.in_client(98, 305));
    QCOMPARE(fixture.cursor(), (grid_cell{4, 17}));
    QCOMPARE(fixture.runs, 2);
    QCOMPARE(fixture.grid->view().top_row, 1);
}

void tst_string_grid::drag_follows_pointer()
{
    shown_grid fixture;
    fixture.count_runs();
    QTest::mousePress(fixture.grid, Qt::LeftButton, {}, fixture.centre({1, 1}));
    fixture.move_held(fixture.centre({3, 2}));
    QCOMPARE(fixture.cursor(), (grid_cell{3, 2}));
    fixture.move_held(fixture.centre({6, 9}));
    QCOMPARE(fixture.cursor(), (grid_cell{6, 9}));
    QCOMPARE(fixture.runs, 0);
    QTest::mouseRelease(fixture.grid, Qt::LeftButton, {}, fixture.centre({6, 9}));
    QCOMPARE(fixture.runs, 1);
    QCOMPARE(fixture.cursor(), (grid_cell{6, 9}));

    // Moves without a held drag do nothing.
    fixture.move_held(fixture.centre({2, 2}));
    QCOMPARE(fixture.cursor(), (grid_cell{6, 9}));
    QCOMPARE(fixture.runs, 1);
}

void tst_string_grid::drag_outside_steps_towards_pointer()
{
    shown_grid fixture;
    fixture.count_runs();
    QTest::mousePress(fixture.grid, Qt::LeftButton, {}, fixture.centre({15, 2}));

    // Right of the grid, at row 2's height: one column per step, held at 17.
    fixture.move_held(QPoint(600, fixture.centre({15, 2}).y()));
    QCOMPARE(fixture.cursor(), (grid_cell{15, 2}));
    QVERIFY(fixture.drag_timer_active());
    VANTREL_CHECK(fixture.drag_tick());
    QCOMPARE(fixture.cursor(), (grid_cell{16, 2}));
    VANTREL_CHECK(fixture.drag_tick());
    VANTREL_CHECK(fixture.drag_tick());
    QCOMPARE(fixture.cursor(), (grid_cell{17, 2}));

    // Above and left of the grid: both axes step, held at 0.
    fixture.move_held(QPoint(-50, -50));
    VANTREL_CHECK(fixture.drag_tick());
    QCOMPARE(fixture.cursor(), (grid_cell{16, 1}));
    VANTREL_CHECK(fixture.drag_tick());
    VANTREL_CHECK(fixture.drag_tick());
    QCOMPARE(fixture.cursor(), (grid_cell{14, 0}));
    QCOMPARE(fixture.runs, 0);

    // Back over a cell: the steps stop and the cursor follows the pointer.
    fixture.move_held(fixture.centre({5, 5}));
    QVERIFY(!fixture.drag_timer_active());
    QCOMPARE(fixture.cursor(), (grid_cell{5, 5}));

    // Released outside: one run, the cursor stays where the drag left it.
    fixture.move_held(QPoint(250, 400));
    VANTREL_CHECK(fixture.drag_tick());
    QCOMPARE(fixture.cursor(), (grid_cell{5, 6}));
    QTest::mouseRelease(fixture.grid, Qt::LeftButton, {}, QPoint(250, 400));
    QVERIFY(!fixture.drag_timer_active());
    QCOMPARE(fixture.runs, 1);
    QCOMPARE(fixture.cursor(), (grid_cell{5, 6}));
}

void tst_string_grid::double_click()
{
    // Qt delivers a double click as press, release, press, double click, release.
    shown_grid fixture;
    fixture.count_runs();
    const QPoint pos = fixture.centre({7, 7});
    QTest::mousePress(fixture.grid, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(fixture.grid, Qt::LeftButton, {}, pos);
    QCOMPARE(fixture.runs, 1);
    QTest::mousePress(fixture.grid, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(fixture.grid, Qt::LeftButton, {}, pos);
    QCOMPARE(fixture.runs, 2);
    QTest::mouseRelease(fixture.grid, Qt::LeftButton, {}, pos);
    QCOMPARE(fixture.runs, 2);
    QCOMPARE(fixture.cursor(), (grid_cell{7, 7}));

    // The next plain click counts again.
    QTest::mouseClick(fixture.grid, Qt::LeftButton, {}, fixture.centre({8, 7}));
    QCOMPARE(fixture.runs, 3);

    // A double click outside every cell runs nothing.
    QTest::mouseDClick(fixture.grid, Qt::LeftButton, {}, fixture.in_client(-1, -1));
    QTest::mouseRelease(fixture.grid, Qt::LeftButton, {}, fixture.in_client(-1, -1));
    QCOMPARE(fixture.runs, 3);
}

void tst_string_grid::focus_show_resize_scroll_run_nothing()
{
    QWidget window;
    auto* grid = new TstringGrid(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 320);
    int runs = 0;
    grid->set_on_click([&] { ++runs; });
    grid->resize(502, 310);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    grid->setFocus();
    other->setFocus();
    grid->setFocus();
    grid->resize(300, 200);
    grid->set_col_width(0, 0);
    grid->set_row_height(17, 0);
    grid->set_cell(0, 0, "x");
    QTest::keyClick(grid, Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(grid, Qt::Key_Up, Qt::ControlModifier);
    grid->hide();
    grid->show();
    QCOMPARE(runs, 0);
    QCOMPARE(grid->col(), 0);
    QCOMPARE(grid->row(), 0);
}

void tst_string_grid::visible_cells_shown_whole()
{
    shown_grid fixture;
    // The style's frame fits in the 2 pixels the layout gives it.
    const QRect client = fixture.grid->client_rect();
    QVERIFY2(client.size() == QSize(498, 306),
             qPrintable(QStringLiteral("frame of %1 px").arg(fixture.grid->frameWidth())));
    QVERIFY(fixture.grid->contentsRect().contains(client));
    QCOMPARE(fixture.grid->cell_rect({1, 1}), QRect(fixture.in_client(1, 1), QSize(30, 18)));
    QCOMPARE(fixture.grid->cell_rect({16, 16}), QRect(fixture.in_client(466, 286), QSize(30, 18)));
    for (int r = 1; r <= 16; ++r) {
        for (int c = 1; c <= 16; ++c) {
            const QRect face = fixture.grid->cell_rect({c, r});
            QVERIFY2(client.contains(face), qPrintable(cell_name({c, r})));
            grid_cell hit;
            QVERIFY(fixture.grid->cell_at(face.topLeft(), hit));
            QCOMPARE(hit, (grid_cell{c, r}));
            QVERIFY(fixture.grid->cell_at(face.bottomRight(), hit));
            QCOMPARE(hit, (grid_cell{c, r}));
        }
    }
}

namespace {

// The cells that the window's screen image shows wrongly: highlighted (`cursor`
// colour) where the cursor is not, or not where it is. Looks at each shown cell's
// top-left pixel, which no text reaches.
QStringList misdrawn_cells(const shown_grid& fixture, QRgb cursor)
{
    QCoreApplication::processEvents();  // the repaints asked for so far
    const QImage screen = fixture.window.screen()->grabWindow(fixture.window.winId()).toImage();
    QStringList wrong;
    for (int r = 0; r < grid_size; ++r) {
        for (int c = 0; c < grid_size; ++c) {
            const QRect face = fixture.grid->cell_rect({c, r});
            if (face.isEmpty())
                continue;
            const bool highlighted = screen.pixel(fixture.grid->mapTo(&fixture.window, face.topLeft())) == cursor;
            if (highlighted != (fixture.cursor() == grid_cell{c, r}))
                wrong << cell_name({c, r});
        }
    }
    return wrong;
}

}  // namespace

void tst_string_grid::moves_repaint_what_changed()
{
    // What reaches the screen after each move, with no full repaint asked for: the
    // cells the cursor left and entered, and everything when the view scrolled.
    shown_grid fixture;
    TstringGrid& grid = *fixture.grid;
    QPalette colours = grid.palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Highlight, QColor(0, 0, 128));
    grid.setPalette(colours);
    const QRgb navy = qRgb(0, 0, 128);
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    fixture.place({3, 3});
    QCOMPARE(misdrawn_cells(fixture, navy), QStringList{});

    grid.set_col(7);
    QCOMPARE(misdrawn_cells(fixture, navy), QStringList{});

    // Nested writes: a ring rule carries column 17 on to column 1 of the next row.
    grid.set_on_click([&grid] {
        if (grid.col() == 17) {
            grid.set_col(1);
            grid.set_row(grid.row() + 1);
        }
    });
    grid.set_col(17);
    QCOMPARE(fixture.cursor(), (grid_cell{1, 4}));
    QCOMPARE(misdrawn_cells(fixture, navy), QStringList{});

    QTest::keyClick(&grid, Qt::Key_Right);
    QCOMPARE(misdrawn_cells(fixture, navy), QStringList{});

    QTest::keyClick(&grid, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(grid.view().top_row, 1);
    QCOMPARE(misdrawn_cells(fixture, navy), QStringList{});

    QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cell_rect({9, 12}).center());
    QCOMPARE(fixture.cursor(), (grid_cell{9, 12}));
    QCOMPARE(misdrawn_cells(fixture, navy), QStringList{});

    // Entering row 0 scrolls back.
    grid.set_row(0);
    QCOMPARE(grid.view().top_row, 0);
    QCOMPARE(misdrawn_cells(fixture, navy), QStringList{});
}

// ---- drawing ----------------------------------------------------------------------------

namespace {

struct ink {
    int pixels = 0;      // pixels that differ from the background
    int darkest = 255;   // lowest grey level among them
    int left = 1 << 20;  // horizontal extent of those pixels
    int right = -1;
};

ink ink_in(const QImage& image, const QRect& face, QRgb background)
{
    ink found;
    for (int y = face.top(); y <= face.bottom(); ++y) {
        for (int x = face.left(); x <= face.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            if (pixel == background)
                continue;
            ++found.pixels;
            found.darkest = std::min(found.darkest, qGray(pixel));
            found.left = std::min(found.left, x);
            found.right = std::max(found.right, x);
        }
    }
    return found;
}

}  // namespace

void tst_string_grid::grab_shows_glyphs()
{
    shown_grid fixture;
    TstringGrid& grid = *fixture.grid;
    QPalette colours = grid.palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    colours.setColor(QPalette::Highlight, QColor(0, 0, 128));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    grid.setPalette(colours);

    const char zero = 0;
    grid.set_cell(1, 1, std::string_view(&zero, 1));
    grid.set_cell(2, 1, "\x07");
    grid.set_cell(3, 1, "kraj");
    grid.set_cell(4, 1, "\x8A");
    grid.set_cell(5, 1, "\x9A");
    grid.set_cell(6, 1, "\xC8");
    grid.set_cell(7, 1, "\xE8");
    grid.set_cell(9, 1, "A");
    grid.set_col(9);
    grid.set_row(1);

    QCOMPARE(glyph_for(code_page::windows_1250, 0x8A).text, QString(QChar(0x0160)));
    QCOMPARE(glyph_for(code_page::windows_1250, 0x9A).text, QString(QChar(0x0161)));
    QCOMPARE(glyph_for(code_page::windows_1250, 0xC8).text, QString(QChar(0x010C)));
    QCOMPARE(glyph_for(code_page::windows_1250, 0xE8).text, QString(QChar(0x010D)));
    QVERIFY(glyph_for(code_page::windows_1250, 0x00).placeholder);
    QVERIFY(glyph_for(code_page::windows_1250, 0x07).placeholder);
    for (int letter : {0x8A, 0x9A, 0xC8, 0xE8, 0x6B, 0x41})
        QVERIFY(!glyph_for(code_page::windows_1250, static_cast<std::uint8_t>(letter)).placeholder);

    const QImage image = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(502, 310));
    const QRgb white = qRgb(255, 255, 255);

    // Letters: dark, full-strength ink.
    for (int col : {4, 5, 6, 7}) {
        const ink letter = ink_in(image, grid.cell_rect({col, 1}), white);
        QVERIFY2(letter.pixels > 0, qPrintable(cell_name({col, 1})));
        QVERIFY2(letter.darkest < 80, qPrintable(cell_name({col, 1})));
    }
    // "kraj": four letters side by side, wider than any one of them.
    const ink kraj = ink_in(image, grid.cell_rect({3, 1}), white);
    const ink one_letter = ink_in(image, grid.cell_rect({4, 1}), white);
    QVERIFY(kraj.darkest < 80);
    QVERIFY2(kraj.right - kraj.left > 2 * (one_letter.right - one_letter.left),
             qPrintable(QStringLiteral("kraj spans %1 px").arg(kraj.right - kraj.left + 1)));
    // Byte 0 and a control code: a visible placeholder, dimmed.
    for (int col : {1, 2}) {
        const ink dot = ink_in(image, grid.cell_rect({col, 1}), white);
        QVERIFY2(dot.pixels > 0, qPrintable(cell_name({col, 1})));
        QVERIFY2(dot.darkest > 80 && dot.darkest < 250, qPrintable(QString::number(dot.darkest)));
    }
    // An empty cell stays blank.
    QCOMPARE(ink_in(image, grid.cell_rect({8, 1}), white).pixels, 0);
    // The current cell is drawn as selected, with its text in the highlighted colour.
    const QRect current = grid.cell_rect({9, 1});
    QCOMPARE(image.pixel(current.topLeft()), qRgb(0, 0, 128));
    QVERIFY(ink_in(image, current, qRgb(0, 0, 128)).pixels > 0);
    // A grid line between two cells.
    QCOMPARE(image.pixel(current.right() + 1, current.top()), colours.color(QPalette::Mid).rgb());

    // The widget is opaque: it paints each of its pixels itself, the margin and
    // those under the frame too, over whatever was there.
    QImage painted(grid.size(), QImage::Format_RGB32);
    painted.fill(Qt::magenta);
    grid.render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());
    int unpainted = 0;
    for (int y = 0; y < painted.height(); ++y)
        for (int x = 0; x < painted.width(); ++x)
            unpainted += painted.pixel(x, y) == qRgb(255, 0, 255);
    QCOMPARE(unpainted, 0);
    // The style's frame on the widget's outermost pixels, and the base colour in
    // the margin between a thinner frame and the client area.
    const QRect client = grid.client_rect();
    const int middle = client.center().y();
    QVERIFY(painted.pixel(0, middle) != white);
    QVERIFY(painted.pixel(painted.width() - 1, middle) != white);
    for (int x = grid.frameWidth(); x < client.left(); ++x)
        QCOMPARE(painted.pixel(x, middle), white);
    for (int x = client.right() + 1; x < painted.width() - grid.frameWidth(); ++x)
        QCOMPARE(painted.pixel(x, middle), white);
}

void tst_string_grid::many_distinct_texts_still_drawn()
{
    // Far more distinct texts than the grid keeps prepared pass through one cell;
    // the texts the cells hold at the end are all still drawn.
    shown_grid fixture;
    TstringGrid& grid = *fixture.grid;
    grid.set_cell(2, 1, "kraj");
    for (int n = 0; n < 2000; ++n)
        grid.set_cell(1, 1, std::to_string(n * 7 + 10));
    const QRgb base = grid.palette().color(QPalette::Base).rgb();
    const QImage image = grid.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(ink_in(image, grid.cell_rect({1, 1}), base).pixels > 0);
    QVERIFY(ink_in(image, grid.cell_rect({2, 1}), base).pixels > 0);
    QCOMPARE(grid.cell(1, 1), std::string("14003"));
}

void tst_string_grid::cells_past_client_area_end_at_its_edge()
{
    // Column 9 of a grid at its default sizes reaches past a 300-pixel widget's
    // client area: the current cell's highlight stops at the area's edge, leaving
    // the margin inside a thinner frame in the base colour.
    TstringGrid grid;
    grid.resize(300, 200);
    QPalette colours = grid.palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Highlight, QColor(0, 0, 128));
    grid.setPalette(colours);
    grid.set_col(9);
    grid.set_row(1);
    QImage painted(grid.size(), QImage::Format_RGB32);
    painted.fill(Qt::magenta);
    grid.render(&painted, QPoint(), QRegion(), QWidget::RenderFlags());

    const QRect client = grid.client_rect();
    const QRect face = grid.cell_rect({9, 1});
    QVERIFY(face.left() < client.right() && face.right() > client.right());
    const int y = face.center().y();
    QCOMPARE(painted.pixel(client.right(), y), qRgb(0, 0, 128));
    for (int x = client.right() + 1; x < painted.width() - grid.frameWidth(); ++x)
        QCOMPARE(painted.pixel(x, y), qRgb(255, 255, 255));
}

// The three kinds of mark and the cursor look four ways; a move of the cursor
// takes away a match's frame but no selection and no difference.
void tst_string_grid::marks_are_drawn_apart_and_kept_or_dropped()
{
    shown_grid g;
    g.place({1, 1});
    TstringGrid::page_marks selected;
    TstringGrid::page_marks different;
    selected.set(page_index({2, 1})).set(page_index({4, 1}));
    different.set(page_index({3, 1})).set(page_index({4, 1}));
    g.grid->set_marks(TstringGrid::cell_mark::selection, selected);
    g.grid->set_marks(TstringGrid::cell_mark::difference, different);
    g.grid->set_mark(page_index({5, 1}), 1);

    const QImage shot = g.grid->grab().toImage();
    const auto inside = [&](grid_cell cell) { return shot.pixel(g.grid->cell_rect(cell).center()); };
    const auto edge = [&](grid_cell cell) { return shot.pixel(g.grid->cell_rect(cell).topLeft() + QPoint(1, 1)); };
    const std::set<QRgb> faces{inside({1, 1}), inside({2, 1}), inside({3, 1}), inside({6, 1})};
    QCOMPARE(faces.size(), std::size_t{4});    // cursor, selection, difference, none
    QCOMPARE(inside({4, 1}), inside({3, 1}));  // a difference shows over a selection
    QVERIFY(edge({5, 1}) != edge({6, 1}));     // the match's frame
    QCOMPARE(inside({5, 1}), inside({6, 1}));

    g.place({1, 2});
    QVERIFY(!g.grid->is_marked({5, 1}));
    QVERIFY(g.grid->is_marked({2, 1}, TstringGrid::cell_mark::selection));
    QVERIFY(g.grid->is_marked({3, 1}, TstringGrid::cell_mark::difference));
    QVERIFY(!g.grid->is_marked({0, 1}, TstringGrid::cell_mark::selection));  // the ring holds no byte
    g.grid->clear_marks(TstringGrid::cell_mark::selection);
    QVERIFY(!g.grid->is_marked({2, 1}, TstringGrid::cell_mark::selection));
    QVERIFY(g.grid->is_marked({3, 1}, TstringGrid::cell_mark::difference));
}

QTEST_MAIN(tst_string_grid)
#include "tst_string_grid.moc"
