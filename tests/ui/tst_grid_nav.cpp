// The grid's keyboard rules, as a pure function, without a window.

#include <QTest>

#include <cstdlib>

#include "ui/grid/grid_nav.h"

using vantrel::grid_cell;
using vantrel::grid_key;
using vantrel::grid_move;
using vantrel::grid_navigate;
using vantrel::grid_view;
using vantrel::view_after_move;

// Lets `grid_key` be stored in a QTest data column; without it `addColumn<grid_key>` and the
// `QFETCH` of the key would not compile.
Q_DECLARE_METATYPE(grid_key)

class tst_grid_nav : public QObject {
    Q_OBJECT
private slots:
    // Each row added by `navigate_data` is run once through `navigate`, which checks one key press
    // from one cell and view.
    void navigate_data();
    void navigate();
    // Rows for the rule that gives the view's top row after a move, checked on its own apart from
    // any key.
    void view_after_move_rule_data();
    void view_after_move_rule();
    // Walks every cell, both views and every key, checking bounds and the shared rules rather than
    // exact targets.
    void every_transition_keeps_the_rules();
};

namespace {

// One row: key, start cell and view, then the cell and view the key leaves.
void row(const char* name, grid_key key, grid_cell from, int top_row, grid_cell to, int top_row_after)
{
    // The tag prints column then row, and " scrolled" when the view starts at top row 1, e.g. "up
    // from (8,1) scrolled".
    QTest::addRow("%s from (%d,%d)%s", name, from.col, from.row, top_row ? " scrolled" : "")
        << key << from.col << from.row << top_row << to.col << to.row << top_row_after;
}

}  // namespace

// The grid is 18 by 18 cells, 0 to 17 each way, and the view's top row is 0 or 1. A row's expected
// cell and top row come from the key alone, so each row pins one transition.
void tst_grid_nav::navigate_data()
{
    // The columns must keep the order in which `row()` streams its values (key, col, row, top_row,
    // then the three wanted values), or the fetches read the wrong fields.
    QTest::addColumn<grid_key>("key");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("top_row");
    QTest::addColumn<int>("want_col");
    QTest::addColumn<int>("want_row");
    QTest::addColumn<int>("want_top_row");

    // Arrows: one cell, held within 0 to 17.
    row("left", grid_key::left, {8, 8}, 0, {7, 8}, 0);
    row("left", grid_key::left, {1, 5}, 0, {0, 5}, 0);
    row("left", grid_key::left, {0, 5}, 0, {0, 5}, 0);
    row("left", grid_key::left, {17, 5}, 0, {16, 5}, 0);
    // The view was scrolled to top row 1, yet the cell ends in row 0, so the view is brought back
    // to 0.
    row("left", grid_key::left, {5, 0}, 1, {4, 0}, 0);  // a move within row 0 shows row 0
    row("right", grid_key::right, {8, 8}, 0, {9, 8}, 0);
    row("right", grid_key::right, {0, 5}, 0, {1, 5}, 0);
    row("right", grid_key::right, {16, 5}, 0, {17, 5}, 0);
    row("right", grid_key::right, {17, 5}, 0, {17, 5}, 0);
    row("right", grid_key::right, {16, 16}, 1, {17, 16}, 1);
    row("up", grid_key::up, {8, 8}, 0, {8, 7}, 0);
    row("up", grid_key::up, {8, 1}, 0, {8, 0}, 0);
    row("up", grid_key::up, {8, 1}, 1, {8, 0}, 0);  // entering row 0 scrolls back
    row("up", grid_key::up, {8, 0}, 0, {8, 0}, 0);
    // The cell does not move, so the scrolled view is left as it is even though the cell is in row
    // 0.
    row("up", grid_key::up, {8, 0}, 1, {8, 0}, 1);  // no move, no scroll
    row("up", grid_key::up, {8, 17}, 1, {8, 16}, 1);
    row("down", grid_key::down, {8, 8}, 0, {8, 9}, 0);
    row("down", grid_key::down, {8, 0}, 0, {8, 1}, 0);
    row("down", grid_key::down, {8, 16}, 0, {8, 17}, 0);
    row("down", grid_key::down, {8, 16}, 1, {8, 17}, 1);
    row("down", grid_key::down, {8, 17}, 0, {8, 17}, 0);

    // Home and End, and Ctrl+Left and Ctrl+Right with them.
    row("home", grid_key::home, {8, 8}, 0, {0, 8}, 0);
    // Home and End move along the row only and keep the view's scroll.
    row("home", grid_key::home, {1, 1}, 1, {0, 1}, 1);
    row("home", grid_key::home, {17, 8}, 0, {0, 8}, 0);
    row("home", grid_key::home, {0, 8}, 0, {0, 8}, 0);
    row("end", grid_key::end, {8, 8}, 0, {17, 8}, 0);
    row("end", grid_key::end, {0, 16}, 0, {17, 16}, 0);
    row("end", grid_key::end, {17, 8}, 0, {17, 8}, 0);
    row("ctrl_left", grid_key::ctrl_left, {8, 8}, 0, {0, 8}, 0);
    row("ctrl_left", grid_key::ctrl_left, {1, 8}, 0, {0, 8}, 0);
    row("ctrl_left", grid_key::ctrl_left, {16, 8}, 0, {0, 8}, 0);
    row("ctrl_left", grid_key::ctrl_left, {17, 8}, 0, {0, 8}, 0);
    row("ctrl_left", grid_key::ctrl_left, {0, 8}, 0, {0, 8}, 0);
    row("ctrl_right", grid_key::ctrl_right, {8, 8}, 0, {17, 8}, 0);
    row("ctrl_right", grid_key::ctrl_right, {1, 8}, 0, {17, 8}, 0);
    row("ctrl_right", grid_key::ctrl_right, {16, 8}, 0, {17, 8}, 0);
    row("ctrl_right", grid_key::ctrl_right, {0, 8}, 0, {17, 8}, 0);
    row("ctrl_right", grid_key::ctrl_right, {17, 8}, 0, {17, 8}, 0);
    row("ctrl_home", grid_key::ctrl_home, {8, 8}, 0, {0, 0}, 0);
    row("ctrl_home", grid_key::ctrl_home, {8, 8}, 1, {0, 0}, 0);
    row("ctrl_home", grid_key::ctrl_home, {0, 0}, 0, {0, 0}, 0);
    row("ctrl_end", grid_key::ctrl_end, {8, 8}, 0, {17, 17}, 0);
    // Ctrl+End keeps the view as it is: scrolled stays scrolled, unscrolled stays unscrolled even
    // with the cell in row 17.
    row("ctrl_end", grid_key::ctrl_end, {8, 8}, 1, {17, 17}, 1);
    row("ctrl_end", grid_key::ctrl_end, {17, 17}, 0, {17, 17}, 0);

    // Tab and Shift+Tab wrap into the next or previous row, and round the grid.
    row("tab", grid_key::tab, {8, 8}, 0, {9, 8}, 0);
    row("tab", grid_key::tab, {16, 8}, 0, {17, 8}, 0);
    row("tab", grid_key::tab, {17, 8}, 0, {0, 9}, 0);
    row("tab", grid_key::tab, {17, 0}, 0, {0, 1}, 0);
    // Tab past the last column goes to column 0 of the next row, keeping the scroll.
    row("tab", grid_key::tab, {17, 16}, 1, {0, 17}, 1);
    // From the last cell, Tab wraps to (0,0), and entering row 0 unscrolls the view.
    row("tab", grid_key::tab, {17, 17}, 0, {0, 0}, 0);
    row("tab", grid_key::tab, {17, 17}, 1, {0, 0}, 0);
    row("tab", grid_key::tab, {0, 0}, 0, {1, 0}, 0);
    row("backtab", grid_key::backtab, {8, 8}, 0, {7, 8}, 0);
    row("backtab", grid_key::backtab, {1, 8}, 0, {0, 8}, 0);
    row("backtab", grid_key::backtab, {0, 8}, 0, {17, 7}, 0);
    // Shift+Tab from column 0 of row 1 goes to the end of row 0, so the view scrolls back to 0.
    row("backtab", grid_key::backtab, {0, 1}, 1, {17, 0}, 0);
    row("backtab", grid_key::backtab, {0, 17}, 0, {17, 16}, 0);
    row("backtab", grid_key::backtab, {0, 0}, 0, {17, 17}, 0);
    row("backtab", grid_key::backtab, {17, 17}, 0, {16, 17}, 0);

    // Page Down moves by 17 rows, or 16 once the view is scrolled, and scrolls it.
    row("page_down", grid_key::page_down, {8, 0}, 0, {8, 17}, 1);
    // Unscrolled, 1 + 17 = 18 is held to the last row, 17, and the view scrolls to top row 1.
    row("page_down", grid_key::page_down, {8, 1}, 0, {8, 17}, 1);
    row("page_down", grid_key::page_down, {8, 8}, 0, {8, 17}, 1);
    row("page_down", grid_key::page_down, {8, 16}, 0, {8, 17}, 1);
    row("page_down", grid_key::page_down, {8, 17}, 0, {8, 17}, 1);
    // Scrolled, the step is 16: 0 + 16 = 16.
    row("page_down", grid_key::page_down, {8, 0}, 1, {8, 16}, 1);
    row("page_down", grid_key::page_down, {8, 1}, 1, {8, 17}, 1);
    row("page_down", grid_key::page_down, {8, 17}, 1, {8, 17}, 1);
    row("page_up", grid_key::page_up, {8, 17}, 0, {8, 0}, 0);
    row("page_up", grid_key::page_up, {8, 16}, 0, {8, 0}, 0);
    row("page_up", grid_key::page_up, {8, 1}, 0, {8, 0}, 0);
    row("page_up", grid_key::page_up, {8, 0}, 0, {8, 0}, 0);
    // Scrolled, 17 - 16 = 1, so the cell stays off row 0 and the view stays scrolled.
    row("page_up", grid_key::page_up, {8, 17}, 1, {8, 1}, 1);
    // 16 - 16 = 0 enters row 0, which unscrolls the view.
    row("page_up", grid_key::page_up, {8, 16}, 1, {8, 0}, 0);
    row("page_up", grid_key::page_up, {8, 1}, 1, {8, 0}, 0);
    // Ctrl+Page Down goes to row 17 in the same column without scrolling the view.
    row("ctrl_page_down", grid_key::ctrl_page_down, {8, 8}, 0, {8, 17}, 0);
    row("ctrl_page_down", grid_key::ctrl_page_down, {8, 0}, 0, {8, 17}, 0);
    row("ctrl_page_down", grid_key::ctrl_page_down, {8, 1}, 1, {8, 17}, 1);
    row("ctrl_page_down", grid_key::ctrl_page_down, {8, 17}, 0, {8, 17}, 0);
    row("ctrl_page_up", grid_key::ctrl_page_up, {8, 8}, 0, {8, 0}, 0);
    row("ctrl_page_up", grid_key::ctrl_page_up, {8, 17}, 0, {8, 0}, 0);
    // Ctrl+Page Up goes to the view's top row: row 1 when scrolled, row 0 when not.
    row("ctrl_page_up", grid_key::ctrl_page_up, {8, 8}, 1, {8, 1}, 1);
    row("ctrl_page_up", grid_key::ctrl_page_up, {8, 17}, 1, {8, 1}, 1);
    row("ctrl_page_up", grid_key::ctrl_page_up, {8, 1}, 1, {8, 1}, 1);
    row("ctrl_page_up", grid_key::ctrl_page_up, {8, 0}, 0, {8, 0}, 0);

    // Ctrl+Up and Ctrl+Down scroll the view only, by one row within 0 to 1.
    row("ctrl_down", grid_key::ctrl_down, {8, 8}, 0, {8, 8}, 1);
    row("ctrl_down", grid_key::ctrl_down, {8, 8}, 1, {8, 8}, 1);
    row("ctrl_down", grid_key::ctrl_down, {8, 0}, 0, {8, 0}, 1);
    row("ctrl_down", grid_key::ctrl_down, {17, 17}, 0, {17, 17}, 1);
    row("ctrl_up", grid_key::ctrl_up, {8, 8}, 1, {8, 8}, 0);
    row("ctrl_up", grid_key::ctrl_up, {8, 8}, 0, {8, 8}, 0);
    row("ctrl_up", grid_key::ctrl_up, {0, 0}, 1, {0, 0}, 0);
}

void tst_grid_nav::navigate()
{
    QFETCH(grid_key, key);
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(int, top_row);
    QFETCH(int, want_col);
    QFETCH(int, want_row);
    QFETCH(int, want_top_row);

    // `grid_navigate` takes the start cell, the key and the view, and returns the new cell and
    // view together.
    const grid_move move = grid_navigate({col, row}, key, {top_row});
    QCOMPARE(move.cell.col, want_col);
    QCOMPARE(move.cell.row, want_row);
    QCOMPARE(move.view.top_row, want_top_row);
}

void tst_grid_nav::view_after_move_rule_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("top_row");
    QTest::addColumn<int>("want_top_row");
    // Row 0 with the view scrolled gives top row 0; every other row listed keeps the top row it
    // came with.
    QTest::newRow("row 0 scrolled") << 0 << 1 << 0;
    QTest::newRow("row 0") << 0 << 0 << 0;
    QTest::newRow("row 1 scrolled") << 1 << 1 << 1;
    QTest::newRow("row 17") << 17 << 0 << 0;
    QTest::newRow("row 17 scrolled") << 17 << 1 << 1;
}

void tst_grid_nav::view_after_move_rule()
{
    QFETCH(int, row);
    QFETCH(int, top_row);
    QFETCH(int, want_top_row);
    // The column is fixed at 5; only the row and the starting top row vary.
    QCOMPARE(view_after_move({5, row}, {top_row}).top_row, want_top_row);
}

// The rules are a finite space: 18 x 18 cells, 2 views and 18 keys, 11,664
// transitions, every one of them checked here.
void tst_grid_nav::every_transition_keeps_the_rules()
{
    // Counts keys as 0 to `ctrl_down`, so the enum must start at 0, have no gaps and end with
    // `ctrl_down` for all keys to be walked.
    constexpr int key_count = static_cast<int>(grid_key::ctrl_down) + 1;
    int transitions = 0;
    for (int col = 0; col < vantrel::grid_size; ++col) {
        for (int row = 0; row < vantrel::grid_size; ++row) {
            for (const int top_row : {0, 1}) {
                for (int k = 0; k < key_count; ++k) {
                    const grid_cell from{col, row};
                    const auto key = static_cast<grid_key>(k);
                    const grid_move move = grid_navigate(from, key, grid_view{top_row});
                    // Names the key number, start cell and top row, so a failed check says which
                    // of the 11,664 cases broke.
                    const QByteArray where = "key " + QByteArray::number(k) + " from (" + QByteArray::number(col) +
                                             "," + QByteArray::number(row) + "), top row " +
                                             QByteArray::number(top_row);
                    // The cell stays within 0 to `grid_last` both ways whatever the key.
                    QVERIFY2(move.cell.col >= 0 && move.cell.col <= vantrel::grid_last && move.cell.row >= 0 &&
                                 move.cell.row <= vantrel::grid_last,
                             where);
                    // The next check lets a cell that did not move keep top row 1 in row 0, as
                    // Ctrl+Down from (8,0) does.
                    QVERIFY2(move.view.top_row == 0 || move.view.top_row == 1, where);
                    // Entering row 0 always shows it again.
                    QVERIFY2(move.cell == from || move.cell.row != 0 || move.view.top_row == 0, where);
                    // Ctrl+Up and Ctrl+Down only scroll; an arrow moves one cell at most.
                    if (key == grid_key::ctrl_up || key == grid_key::ctrl_down)
                        QVERIFY2(move.cell == from, where);
                    // Columns and rows moved are summed, so an arrow held at an edge (0) passes as
                    // well as a one-cell step (1).
                    if (key == grid_key::left || key == grid_key::right || key == grid_key::up || key == grid_key::down)
                        QVERIFY2(std::abs(move.cell.col - col) + std::abs(move.cell.row - row) <= 1, where);
                    ++transitions;
                }
            }
        }
    }
    // 18 × 18 cells × 2 views × 18 keys = 11,664; a change to the grid size or the key count must
    // change this number too.
    QCOMPARE(transitions, 11664);
}

// No application object is made: `grid_navigate` and `view_after_move` are checked as plain
// functions with no widgets.
QTEST_APPLESS_MAIN(tst_grid_nav)
#include "tst_grid_nav.moc"
