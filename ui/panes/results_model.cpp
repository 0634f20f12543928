/*
 * Keeps the "Nadji sve" matches as a five-column table and builds each row's texts only when the
 * view asks for that row. A row's first bytes are read once through the reader given at
 * construction, turned into decimal, hex, length, hex-bytes and code page 1250 texts, and kept in
 * a cache of the rows shown last. append() and clear() keep the view's rows in step with the list,
 * and retranslate() drops the cached texts so that they are made again in the current language.
 */
#include "ui/panes/results_model.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "core/byte_formats.h"
#include "core/code_page.h"
#include "ui/base/byte_glyph.h"
#include "ui/panes/map_texts.h"

namespace vantrel {
namespace {

// Rows whose texts are kept: a few screens of the list.
constexpr int kept_rows = 512;

}  // namespace

// The cache's cost limit is kept_rows, and each row is inserted at the default cost of one, so it
// holds up to 512 rows' texts.
Tresults_model::Tresults_model(byte_reader read, QObject* parent)
    : QAbstractTableModel(parent), read_(std::move(read)), shown_rows_(kept_rows)
{}

void Tresults_model::append(std::span<const byte_range> more)
{
    // An empty span would make beginInsertRows get a last row below its first, so it returns
    // early.
    if (more.empty())
        return;
    const auto first = static_cast<int>(matches_.size());
    // The new rows follow the old ones: with 3 matches listed and 2 more, rows 3 to 4 are
    // announced.
    beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
    matches_.insert(matches_.end(), more.begin(), more.end());
    endInsertRows();
}

void Tresults_model::clear()
{
    beginResetModel();
    // Swapping with an empty vector gives back the capacity as well, not just the elements.
    std::vector<byte_range>().swap(matches_);
    shown_rows_.clear();
    endResetModel();
}

void Tresults_model::retranslate()
{
    // Only the bytes and text columns can hold a translated "greska", so only those columns are
    // marked as changed.
    emit headerDataChanged(Qt::Horizontal, 0, column_count - 1);
    shown_rows_.clear();  // "greska" in the language now
    if (!matches_.empty())
        emit dataChanged(index(0, bytes_column), index(rowCount() - 1, text_column));
}

std::vector<std::uint8_t> Tresults_model::first_bytes(const byte_range& match, const byte_reader& read)
{
    // The buffer holds the match's length, up to 16: a 3-byte match reads 3 bytes, a 40-byte one
    // reads 16; it is cut to what the read returned where the file ends.
    std::vector<std::uint8_t> bytes(std::min<std::size_t>(shown_bytes, static_cast<std::size_t>(match.length)));
    bytes.resize(read(match.first, bytes));
    return bytes;
}

QStringList Tresults_model::texts(const byte_range& match, const std::optional<std::vector<std::uint8_t>>& first)
{
    QStringList columns{QString::number(match.first), offset_hex(match.first), QString::number(match.length)};
    if (!first) {
        columns << tr("greska") << tr("greska");
        return columns;
    }
    // A match longer than the bytes read, such as 40 bytes against 16, or a file that ends early,
    // gets " ..." after both its hex and its text.
    const QString more = static_cast<std::size_t>(match.length) > first->size() ? QStringLiteral(" ...") : QString();
    QString shown;
    for (const std::uint8_t byte : *first)
        shown += glyph_for(code_page::windows_1250, byte).text;
    columns << QString::fromStdString(hex_with_spaces(*first)) + more << shown + more;
    return columns;
}

const QStringList& Tresults_model::row_texts(int row) const
{
    if (const QStringList* kept = shown_rows_.object(row))
        return *kept;
    const byte_range& match = matches_[static_cast<std::size_t>(row)];
    std::optional<std::vector<std::uint8_t>> first;
    try {
        first = first_bytes(match, read_);
    } catch (const std::exception&) {
        first.reset();
    }
    auto* shown = new QStringList(texts(match, first));
    shown_rows_.insert(row, shown);
    return *shown;
}

int Tresults_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(matches_.size());
}

int Tresults_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : column_count;
}

QVariant Tresults_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= column_count)
        return {};
    // The three number columns (offset, hex, length) are right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() <= length_column)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    // The tooltip shows the same text as the cell, so a cut-off column can still be read.
    return row_texts(index.row()).at(index.column());
}

QVariant Tresults_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case offset_column: return tr("Pozicija");
    case hex_column: return tr("Hex");
    case length_column: return tr("Duzina");
    case bytes_column: return tr("Bajtovi");
    case text_column: return tr("Tekst");
    default: return {};
    }
}

}  // namespace vantrel
