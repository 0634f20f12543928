/*
 * Presents a mark_set, held by reference, as a five-column table for the marks pane. Each cell is
 * read straight from the set when asked for, so the owner must call reset after the set changes
 * and set_file_size after the file's size changes. The file size decides each row's reach, which
 * greys rows wholly past the end and fills the note column.
 */
#include "ui/panes/marks_model.h"

#include <QApplication>
#include <QPalette>

#include "ui/panes/map_texts.h"

namespace vantrel {

Tmarks_model::Tmarks_model(const mark_set& marks, QObject* parent) : QAbstractTableModel(parent), marks_(marks) {}

void Tmarks_model::reset()
{
    beginResetModel();
    endResetModel();
}

void Tmarks_model::set_file_size(std::int64_t size)
{
    // An unchanged size sends no signal and causes no repaint.
    if (size == file_size_)
        return;
    file_size_ = size;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, column_count - 1));
}

int Tmarks_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(marks_.size());
}

int Tmarks_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : column_count;
}

QVariant Tmarks_model::data(const QModelIndex& index, int role) const
{
    // A view may still ask for a row the set no longer has; such a row gets no data.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const mark& m = marks_[static_cast<std::size_t>(index.row())];
    const mark_reach reach = reach_of(m, file_size_);
    if (role == Qt::ForegroundRole && reach == mark_reach::past_end)
        return QApplication::palette().color(QPalette::Disabled, QPalette::Text);
    // Numbers are right-aligned; the name and note columns keep the default alignment.
    if (role == Qt::TextAlignmentRole && index.column() != name_column && index.column() != note_column)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Tooltips repeat the display text, so a cut-off cell can still be read in full.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case offset_column: return QString::number(m.offset);
    case hex_column: return offset_hex(m.offset);
    case length_column: return QString::number(m.length);
    case name_column: return QString::fromStdString(m.name);
    case note_column:
        switch (reach) {
        case mark_reach::inside: return QString();
        case mark_reach::partly_past_end: return tr("delom iza kraja fajla");
        case mark_reach::past_end: return tr("iza kraja fajla");
        }
        // Reached only for a reach value that none of the named cases covers.
        return {};
    default: return {};
    }
}

QVariant Tmarks_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case offset_column: return tr("Pozicija");
    case hex_column: return tr("Hex");
    case length_column: return tr("Duzina");
    case name_column: return tr("Ime");
    case note_column: return tr("Napomena");
    default: return {};
    }
}

}  // namespace vantrel
