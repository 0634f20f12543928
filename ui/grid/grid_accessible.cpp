/*
 * Answers Qt's accessibility queries for the string grid. grid_cell_words and grid_cell_name build
 * what a cell says. Tgrid_cell_accessible is one page cell, which asks the grid for its text,
 * note, rectangle and whether it holds the cursor. Tgrid_accessible is the table; it makes those
 * cells when first asked, registers them with QAccessible and keeps their ids by page index. A
 * ModelReset from the grid deletes them all, so the next child() call makes fresh objects that
 * carry the new page's names.
 */
#include "ui/grid/grid_accessible.h"

#include <QAccessibleWidget>
#include <array>
#include <cstdint>

#include "core/byte_text.h"
#include "ui/base/byte_glyph.h"
#include "ui/base/part_accessible.h"
#include "ui/grid/page_cells.h"
#include "ui/grid/string_grid.h"

namespace vantrel {
namespace {

// Children are counted and indexed over the page cells only, row by row, so child k is byte k of
// the page.
constexpr int seen_cells = page_rows * page_cols;

// Words for the bytes whose glyph a listener would not understand: the
// placeholder dot, and characters that draw as blank space.
QString byte_words(std::uint8_t byte, const byte_glyph& glyph)
{
    // Bytes below 0x20 and 0x7F are named control characters; any other placeholder is a byte the
    // code page leaves undefined.
    if (glyph.placeholder)
        return byte < 0x20 || byte == 0x7F ? QStringLiteral("kontrolni znak") : QStringLiteral("nedefinisan znak");
    // These bytes draw as nothing visible, so they are named in words in place of their glyph.
    switch (byte) {
    case 0x20: return QStringLiteral("razmak");
    case 0xA0: return QStringLiteral("tvrdi razmak");
    case 0xAD: return QStringLiteral("meka crtica");
    default: return glyph.text;
    }
}

}  // namespace

QString grid_cell_words(std::string_view text)
{
    // "kraj" is tested before the length tests, because it is a longer text that is read as it
    // stands.
    if (text == end_text)
        return QString::fromLatin1(end_text.data(), static_cast<qsizetype>(end_text.size()));
    if (text.empty())
        return QStringLiteral("prazno");
    // For example, byte 0x41 with glyph "A" says "A, 65, 0x41": the glyph or its words, then the
    // decimal and hex values.
    if (text.size() == 1) {
        const auto byte = static_cast<std::uint8_t>(text.front());
        return byte_words(byte, glyph_for(code_page::windows_1250, byte)) + QStringLiteral(", ") +
               QString::number(byte) + QStringLiteral(", 0x") + QString::fromStdString(to_hex(byte));
    }
    // The ring's labels and other longer texts are read glyph by glyph, with no byte values.
    QString said;
    for (const char c : text)
        said += glyph_for(code_page::windows_1250, static_cast<std::uint8_t>(c)).text;
    return said;
}

namespace {

// A cell of the table.
class Tgrid_cell_accessible : public Tpart_accessible<TstringGrid>, public QAccessibleTableCellInterface {
public:
    Tgrid_cell_accessible(TstringGrid* grid, grid_cell cell) : Tpart_accessible(grid), cell_(cell) {}

    [[nodiscard]] grid_cell cell() const { return cell_; }

    QString text(QAccessible::Text t) const override
    {
        // Only the name is given; every other text is empty, and so is the name of a cell whose
        // grid is gone.
        if (t != QAccessible::Name || !widget())
            return {};
        return grid_cell_name(widget()->cell(cell_.col, cell_.row), cell_.row, cell_.col, widget()->cell_note(cell_));
    }

    QAccessible::Role role() const override { return QAccessible::Cell; }

    QAccessible::State state() const override
    {
        // The cell is read-only unless selectable_state has marked it invalid.
        QAccessible::State state = selectable_state(isSelected());
        state.readOnly = !state.invalid;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override
    {
        // Selection is the cursor, so at most one cell reports itself selected.
        return widget() && widget()->col() == cell_.col && widget()->row() == cell_.row;
    }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    // Grid rows and columns 1 to 16 become table indices 0 to 15.
    int columnIndex() const override { return cell_.col - 1; }
    int rowIndex() const override { return cell_.row - 1; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // cell_rect gives an empty rectangle for a row scrolled above the view.
    QRect part_rect() const override { return widget()->cell_rect(cell_); }

    grid_cell cell_;
};

// The grid itself. Its cells are made when first asked for and kept (registered
// with QAccessible, which gives them the ids a client knows them by) until the
// page's texts change: then each cell is made anew.
class Tgrid_accessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit Tgrid_accessible(TstringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // The registered cells are deleted with the table, so that no id is left pointing at a cell of
    // this grid.
    ~Tgrid_accessible() override { drop_cells(); }

    [[nodiscard]] TstringGrid* grid() const { return static_cast<TstringGrid*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return seen_cells; }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= seen_cells)
            return nullptr;
        // child() is const, so the ids are cached in a mutable array; an id of 0, or one that
        // QAccessible no longer resolves, makes a new cell.
        QAccessible::Id& id = cell_ids_[static_cast<std::size_t>(index)];
        if (QAccessibleInterface* made = id != 0 ? QAccessible::accessibleInterface(id) : nullptr)
            return made;
        auto* cell = new Tgrid_cell_accessible(grid(), page_cell(index));
        // QAccessible keeps the registered cell until drop_cells deletes it by its id.
        id = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* cell = dynamic_cast<const Tgrid_cell_accessible*>(child);
        // A cell of another grid, or one in the ring, has no index here.
        if (cell == nullptr || cell->widget() != grid() || !is_page_cell(cell->cell()))
            return -1;
        return page_index(cell->cell());
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        grid_cell cell;
        // Qt gives global coordinates; a point on the ring, a grid line past the last cell or
        // outside the widget gives no child.
        if (!grid()->cell_at(grid()->mapFromGlobal(QPoint(x, y)), cell) || !is_page_cell(cell))
            return nullptr;
        return child(page_index(cell));
    }

    QAccessibleInterface* focusChild() const override
    {
        const grid_cell cursor{grid()->col(), grid()->row()};
        // A cursor on the ring has no child, and so no focus child.
        return is_page_cell(cursor) ? child(page_index(cursor)) : nullptr;
    }

    // The table's shape: the page's rows and columns, one selected cell at most.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override
    {
        if (row < 0 || row >= page_rows || column < 0 || column >= page_cols)
            return nullptr;
        // Table rows and columns count from 0, the grid's from 1.
        return child(page_index({column + 1, row + 1}));
    }
    int selectedCellCount() const override { return focusChild() != nullptr ? 1 : 0; }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        if (QAccessibleInterface* current = focusChild())
            return {current};
        return {};
    }
    QString columnDescription(int column) const override { return QStringLiteral("kolona %1").arg(column + 1); }
    QString rowDescription(int row) const override { return QStringLiteral("red %1").arg(row + 1); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return page_cols; }
    int rowCount() const override { return page_rows; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    // The selection is the cursor; a client moves it as the user does, not by
    // whole rows or columns.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    void modelChange(QAccessibleTableModelChangeEvent* event) override
    {
        // Only a reset drops the cells; the grid sends one whenever the page's texts change.
        if (event->modelChangeType() == QAccessibleTableModelChangeEvent::ModelReset)
            drop_cells();
    }

private:
    void drop_cells()
    {
        // Each id is zeroed, so child() makes that cell again when next asked.
        for (QAccessible::Id& id : cell_ids_) {
            if (id != 0)
                QAccessible::deleteAccessibleInterface(id);
            id = 0;
        }
    }

    mutable std::array<QAccessible::Id, seen_cells> cell_ids_{};  // 0: not made
};

}  // namespace

QString grid_cell_name(std::string_view text, int row, int col, const QString& note)
{
    QString said = grid_cell_words(text);
    if (!note.isEmpty())
        said += QStringLiteral(", ") + note;
    return said + QStringLiteral(", red %1, kolona %2").arg(row).arg(col);
}

QAccessibleInterface* make_grid_accessible(TstringGrid* grid)
{
    return new Tgrid_accessible(grid);
}

}  // namespace vantrel
