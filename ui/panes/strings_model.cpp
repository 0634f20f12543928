/*
 * Keeps the found strings as a flat vector of rows, which append() grows and reset() empties, and
 * serves them to Qt views through rowCount, data and headerData. Only the text column reads the
 * file. text() asks the reader given to reset() and caches the result by row, so a repaint or
 * tooltip of the same rows reads nothing again. reset() must come before a new listing's rows,
 * because the cache and the reader belong to the old one.
 */
#include "ui/panes/strings_model.h"

#include <exception>

#include "ui/panes/map_texts.h"

namespace vantrel {
namespace {

// Texts kept: several screens of rows.
constexpr int kept_texts = 2048;

}  // namespace

QString string_kind_name(string_kind kind)
{
    switch (kind) {
    case string_kind::windows_1250: return QStringLiteral("1250");
    case string_kind::windows_1252: return QStringLiteral("1252");
    case string_kind::ascii: return QStringLiteral("ASCII");
    case string_kind::utf16_le: return QStringLiteral("UTF-16 LE");
    case string_kind::utf16_be: return QStringLiteral("UTF-16 BE");
    }
    // Reached only for a value outside the kinds listed in the switch: the name is then empty.
    return {};
}

// Each text is inserted with QCache's default cost of 1, so a limit of kept_texts keeps 2048 texts
// and drops the least recently used first.
Tstrings_model::Tstrings_model(QObject* parent) : QAbstractTableModel(parent), texts_(kept_texts) {}

void Tstrings_model::reset(text_reader reader)
{
    beginResetModel();
    strings_.clear();
    strings_.shrink_to_fit();
    // Texts are cached by row number, so they must go with the rows; otherwise row 0 of a new
    // listing would show the old listing's row 0 text.
    texts_.clear();
    reader_ = std::move(reader);
    endResetModel();
}

void Tstrings_model::append(std::span<const found_string> found)
{
    if (found.empty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(found.size()) - 1);
    strings_.insert(strings_.end(), found.begin(), found.end());
    endInsertRows();
}

QString Tstrings_model::text(int row) const
{
    if (row < 0 || row >= rowCount() || !reader_)
        return {};
    if (const QString* kept = texts_.object(row))
        return *kept;
    QString shown;
    try {
        const string_text read = reader_(strings_[static_cast<std::size_t>(row)]);
        shown = QString::fromStdString(read.text);
        if (read.cut)
            shown += QStringLiteral("...");
    } catch (const std::exception&) {
        shown = tr("greska");
    }
    // The cache takes ownership of the new QString. A failed read is cached too, so "greska" is
    // not read again on every repaint.
    texts_.insert(row, new QString(shown));
    return shown;
}

int Tstrings_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(strings_.size());
}

int Tstrings_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : column_count;
}

QVariant Tstrings_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The offset, hex and length columns (every column up to length_column) are right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() <= length_column)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    // Only the text column has a tooltip, and it is the same text as its cell.
    if (role != Qt::DisplayRole && !(role == Qt::ToolTipRole && index.column() == text_column))
        return {};
    const found_string& found = strings_[static_cast<std::size_t>(index.row())];
    switch (index.column()) {
    case offset_column: return QString::number(found.offset);
    case hex_column: return offset_hex(found.offset);
    case length_column: return QString::number(static_cast<std::int64_t>(found.length));
    case kind_column: return string_kind_name(found.kind);
    case text_column: return text(index.row());
    default: return {};
    }
}

QVariant Tstrings_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case offset_column: return tr("Pozicija");
    case hex_column: return tr("Hex");
    case length_column: return tr("Duzina");
    case kind_column: return tr("Vrsta");
    case text_column: return tr("Tekst");
    default: return {};
    }
}

}  // namespace vantrel
