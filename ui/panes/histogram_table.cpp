/*
 * Shows a chart's per-value counts as a flat three-column Qt table model with no copy of its own:
 * each query reads `chart_` afresh. The chart's counts_changed signal resets the whole model, so
 * views ask for every row and cell again. The row number is the byte value, the columns are its
 * name, its count and its share, and the table has rows only at the top level and only once the
 * chart has counts.
 */
#include "ui/panes/histogram_table.h"

#include "ui/panes/histogram_chart.h"

namespace vantrel {
namespace {

// `column_count` comes last, so it equals the number of real columns (3), and columnCount returns
// it.
enum column : int { byte_column, count_column, share_column, column_count };

}  // namespace

Thistogram_table::Thistogram_table(const Thistogram_chart& chart, QObject* parent)
    : QAbstractTableModel(parent), chart_(chart)
{
    // A full reset rather than dataChanged, because the number of rows changes too when counts
    // appear or vanish, and a reset makes views drop every cached row and cell.
    connect(&chart, &Thistogram_chart::counts_changed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int Thistogram_table::rowCount(const QModelIndex& parent) const
{
    // A valid parent would be a row's child, and a flat table has none; before the chart has
    // counts the table has no rows either.
    return parent.isValid() || !chart_.has_counts() ? 0 : static_cast<int>(chart_.counts().size());
}

int Thistogram_table::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : column_count;
}

QVariant Thistogram_table::data(const QModelIndex& index, int role) const
{
    // Checked against the current rowCount so that an index held from before a reset, past the
    // rows there are now, reads as empty.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The row is the byte value itself: row 65 is byte 0x41.
    const int value = index.row();
    if (role == Qt::TextAlignmentRole)
        return index.column() == byte_column ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // AccessibleTextRole gets the same text as DisplayRole, so a screen reader reads what is
    // shown.
    if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)
        return {};
    switch (index.column()) {
    case byte_column: return Thistogram_chart::value_name(value);
    case count_column: return QString::number(chart_.counts()[static_cast<std::size_t>(value)]);
    case share_column: return chart_.share_text(value);
    default: return {};
    }
}

QVariant Thistogram_table::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case byte_column: return tr("Bajt");
    case count_column: return tr("Broj");
    case share_column: return tr("Udeo");
    default: return {};
    }
}

}  // namespace vantrel
