// The string grid: cell state, current-cell writes and their nested runs, real
// key, wheel and mouse events on a shown grid, and what it draws.

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/errors.h"
#include "editor_fixture.h"
#include "ui/byte_glyph.h"
#include "ui/error_box.h"
#include "ui/string_grid.h"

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
    error_box_fn previous_box;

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
        previous_box = set_error_box([this](const QString&, const QString& text) { errors << text; });
    }
    ~shown_grid() { set_error_box(previous_box); }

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

// The widget point in the middle of a cell's face (the ring at size 0).
QPoint centre(grid_cell cell)
{
    return {2 + 1 + (cell.col - 1) * 31 + 15, 2 + 1 + (cell.row - 1) * 19 + 9};
}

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

    // Drawing.
    void grab_shows_glyphs();
    void many_distinct_texts_still_drawn();
};

// ---- glyphs ---------------------------------------------------------------------

void tst_string_grid::glyphs_data()
{
    QTest::addColumn<code_page>("page");
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("code");  // expected character; U+00B7 for a placeholder
    QTest::addColumn<bool>("placeholder");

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
    for (const row_t& r : rows) {
        QTest::addRow("cp1250 0x%02X", r.byte) << code_page::cp1250 << r.byte << r.cp1250 << r.undefined_1250;
        QTest::addRow("cp1252 0x%02X", r.byte) << code_page::cp1252 << r.byte << r.cp1252 << r.undefined_1252;
    }
}

void tst_string_grid::glyphs()
{
    QFETCH(code_page, page);
    QFETCH(int, byte);
    QFETCH(int, code);
    QFETCH(bool, placeholder);
    const byte_glyph& glyph = glyph_for(page, static_cast<std::uint8_t>(byte));
    QCOMPARE(glyph.text, QString(QChar(code)));
    QCOMPARE(glyph.placeholder, placeholder);
}

void tst_string_grid::glyph_placeholder_counts()
{
    // 33 control codes and 5 bytes each code page leaves undefined.
    for (code_page page : {code_page::cp1250, code_page::cp1252}) {
        int placeholders = 0;
        for (int byte = 0; byte < 256; ++byte) {
            const byte_glyph& glyph = glyph_for(page, static_cast<std::uint8_t>(byte));
            QCOMPARE(glyph.text.size(), 1);
            placeholders += glyph.placeholder;
        }
        QCOMPARE(placeholders, 38);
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
    QTest::mousePress(fixture.grid, Qt::LeftButton, {}, centre({3, 4}));
    QCOMPARE(fixture.cursor(), (grid_cell{3, 4}));
    QCOMPARE(fixture.runs, 0);
    QTest::mouseRelease(fixture.grid, Qt::LeftButton, {}, centre({3, 4}));
    QCOMPARE(fixture.runs, 1);

    // A click on the current cell runs it too.
    QTest::mouseClick(fixture.grid, Qt::LeftButton, {}, centre({3, 4}));
    QCOMPARE(fixture.runs, 2);

    // A press outside every cell (the frame), and its release, run nothing.
    QTest::mouseClick(fixture.grid, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(fixture.grid, Qt::LeftButton, {}, QPoint(501, 309));
    QCOMPARE(fixture.runs, 2);
    QCOMPARE(fixture.cursor(), (grid_cell{3, 4}));

    // The right button runs nothing either.
    QTest::mouseClick(fixture.grid, Qt::RightButton, {}, centre({6, 6}));
    QCOMPARE(fixture.runs, 2);
    QCOMPARE(fixture.cursor(), (grid_cell{3, 4}));
}

void tst_string_grid::press_on_pixel_data()
{
    QTest::addColumn<QPoint>("pos");  // widget coordinates; the client area starts at (2,2)
    QTest::addColumn<bool>("hit");
    QTest::addColumn<grid_cell>("cell");

    // The ring cells have size 0 and are hit on the grid line that follows each.
    QTest::newRow("leftmost line") << QPoint(2, 100) << true << grid_cell{0, 6};
    QTest::newRow("rightmost line") << QPoint(499, 100) << true << grid_cell{17, 6};
    QTest::newRow("top line") << QPoint(100, 2) << true << grid_cell{4, 0};
    QTest::newRow("bottom line") << QPoint(100, 307) << true << grid_cell{4, 17};
    QTest::newRow("top-left corner") << QPoint(2, 2) << true << grid_cell{0, 0};
    QTest::newRow("bottom-right corner") << QPoint(499, 307) << true << grid_cell{17, 17};
    // A cell's face and the line after it belong to it.
    QTest::newRow("first pixel of column 1") << QPoint(3, 100) << true << grid_cell{1, 6};
    QTest::newRow("line after column 1") << QPoint(33, 100) << true << grid_cell{1, 6};
    QTest::newRow("first pixel of column 2") << QPoint(34, 100) << true << grid_cell{2, 6};
    QTest::newRow("line after row 1") << QPoint(100, 21) << true << grid_cell{4, 1};
    QTest::newRow("first pixel of row 2") << QPoint(100, 22) << true << grid_cell{4, 2};
    QTest::newRow("last pixel of column 16") << QPoint(498, 100) << true << grid_cell{16, 6};
    // The frame is outside every cell.
    QTest::newRow("left frame") << QPoint(1, 100) << false << grid_cell{};
    QTest::newRow("right frame") << QPoint(500, 100) << false << grid_cell{};
    QTest::newRow("top frame") << QPoint(100, 1) << false << grid_cell{};
    QTest::newRow("bottom frame") << QPoint(100, 308) << false << grid_cell{};
}

void tst_string_grid::press_on_pixel()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, hit);
    QFETCH(grid_cell, cell);

    shown_grid fixture;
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
    QCOMPARE(fixture.grid->cell_rect({4, 1}), QRect(96, 2, 30, 18));
    QVERIFY(fixture.grid->cell_rect({4, 0}).isEmpty());

    QTest::mouseClick(fixture.grid, Qt::LeftButton, {}, QPoint(100, 2));
    QCOMPARE(fixture.cursor(), (grid_cell{4, 1}));
    QCOMPARE(fixture.runs, 1);
    // Row 17's line now lies one pixel higher; below it there is no cell.
    QTest::mouseClick(fixture.grid, Qt::LeftButton, {}, QPoint(100, 306));
    QCOMPARE(fixture.cursor(), (grid_cell{4, 17}));
    QTest::mouseClick(fixture.grid, Qt::LeftButton, {}, QPoint(100, 307));
    QCOMPARE(fixture.cursor(), (grid_cell{4, 17}));
    QCOMPARE(fixture.runs, 2);
    QCOMPARE(fixture.grid->view().top_row, 1);
}

void tst_string_grid::drag_follows_pointer()
{
    shown_grid fixture;
    fixture.count_runs();
    QTest::mousePress(fixture.grid, Qt::LeftButton, {}, centre({1, 1}));
    fixture.move_held(centre({3, 2}));
    QCOMPARE(fixture.cursor(), (grid_cell{3, 2}));
    fixture.move_held(centre({6, 9}));
    QCOMPARE(fixture.cursor(), (grid_cell{6, 9}));
    QCOMPARE(fixture.runs, 0);
    QTest::mouseRelease(fixture.grid, Qt::LeftButton, {}, centre({6, 9}));
    QCOMPARE(fixture.runs, 1);
    QCOMPARE(fixture.cursor(), (grid_cell{6, 9}));

    // Moves without a held drag do nothing.
    fixture.move_held(centre({2, 2}));
    QCOMPARE(fixture.cursor(), (grid_cell{6, 9}));
    QCOMPARE(fixture.runs, 1);
}

void tst_string_grid::drag_outside_steps_towards_pointer()
{
    shown_grid fixture;
    fixture.count_runs();
    QTest::mousePress(fixture.grid, Qt::LeftButton, {}, centre({15, 2}));

    // Right of the grid, at row 2's height: one column per step, held at 17.
    fixture.move_held(QPoint(600, centre({15, 2}).y()));
    QCOMPARE(fixture.cursor(), (grid_cell{15, 2}));
    QVERIFY(fixture.drag_timer_active());
    fixture.drag_tick();
    QCOMPARE(fixture.cursor(), (grid_cell{16, 2}));
    fixture.drag_tick();
    fixture.drag_tick();
    QCOMPARE(fixture.cursor(), (grid_cell{17, 2}));

    // Above and left of the grid: both axes step, held at 0.
    fixture.move_held(QPoint(-50, -50));
    fixture.drag_tick();
    QCOMPARE(fixture.cursor(), (grid_cell{16, 1}));
    fixture.drag_tick();
    fixture.drag_tick();
    QCOMPARE(fixture.cursor(), (grid_cell{14, 0}));
    QCOMPARE(fixture.runs, 0);

    // Back over a cell: the steps stop and the cursor follows the pointer.
    fixture.move_held(centre({5, 5}));
    QVERIFY(!fixture.drag_timer_active());
    QCOMPARE(fixture.cursor(), (grid_cell{5, 5}));

    // Released outside: one run, the cursor stays where the drag left it.
    fixture.move_held(QPoint(250, 400));
    fixture.drag_tick();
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
    const QPoint pos = centre({7, 7});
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
    QTest::mouseClick(fixture.grid, Qt::LeftButton, {}, centre({8, 7}));
    QCOMPARE(fixture.runs, 3);

    // A double click outside every cell runs nothing.
    QTest::mouseDClick(fixture.grid, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(fixture.grid, Qt::LeftButton, {}, QPoint(1, 1));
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
    const QRect client(2, 2, 498, 306);
    QCOMPARE(fixture.grid->cell_rect({1, 1}), QRect(3, 3, 30, 18));
    QCOMPARE(fixture.grid->cell_rect({16, 16}), QRect(468, 288, 30, 18));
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

    QCOMPARE(glyph_for(code_page::cp1250, 0x8A).text, QString(QChar(0x0160)));
    QCOMPARE(glyph_for(code_page::cp1250, 0x9A).text, QString(QChar(0x0161)));
    QCOMPARE(glyph_for(code_page::cp1250, 0xC8).text, QString(QChar(0x010C)));
    QCOMPARE(glyph_for(code_page::cp1250, 0xE8).text, QString(QChar(0x010D)));
    QVERIFY(glyph_for(code_page::cp1250, 0x00).placeholder);
    QVERIFY(glyph_for(code_page::cp1250, 0x07).placeholder);
    for (int letter : {0x8A, 0x9A, 0xC8, 0xE8, 0x6B, 0x41})
        QVERIFY(!glyph_for(code_page::cp1250, static_cast<std::uint8_t>(letter)).placeholder);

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

QTEST_MAIN(tst_string_grid)
#include "tst_string_grid.moc"
