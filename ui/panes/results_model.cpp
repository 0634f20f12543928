#include "ui/panes/results_model.h"

#include <QStringList>
#include <algorithm>
#include <exception>
#include <utility>

#include "core/byte_formats.h"
#include "core/code_page.h"
#include "ui/base/byte_glyph.h"
#include "ui/panes/map_texts.h"

namespace vantrel {
namespace {

// Rows whose bytes are kept: a few screens of the list.
constexpr int kept_rows = 512;

}  // namespace

Tresults_model::Tresults_model(byte_reader read, QObject* parent)
    : QAbstractTableModel(parent), read_(std::move(read)), read_rows_(kept_rows)
{}

void Tresults_model::append(std::span<const byte_range> more)
{
    if (more.empty())
        return;
    const auto first = static_cast<int>(matches_.size());
    beginInsertRows({}, first, first + static_cast<int>(more.size()) - 1);
    matches_.insert(matches_.end(), more.begin(), more.end());
    endInsertRows();
}

void Tresults_model::clear()
{
    beginResetModel();
    std::vector<byte_range>().swap(matches_);
    read_rows_.clear();
    endResetModel();
}

int Tresults_model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(matches_.size());
}

int Tresults_model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : column_count;
}

Tresults_model::row_bytes Tresults_model::read_row(int row) const
{
    const byte_range& match = matches_[static_cast<std::size_t>(row)];
    row_bytes read;
    read.bytes.resize(std::min<std::size_t>(shown_bytes, static_cast<std::size_t>(match.length)));
    try {
        read.bytes.resize(read_(match.first, read.bytes));
    } catch (const std::exception&) {
        // Painting cannot show an error box: the row says that its read failed.
        read.bytes.clear();
        read.failed = true;
    }
    return read;
}

const Tresults_model::row_bytes& Tresults_model::bytes_of(int row) const
{
    if (const row_bytes* kept = read_rows_.object(row))
        return *kept;
    auto* read = new row_bytes(read_row(row));
    read_rows_.insert(row, read);
    return *read;
}

QString Tresults_model::text(int row, int column, const row_bytes& bytes) const
{
    const byte_range& match = matches_[static_cast<std::size_t>(row)];
    const bool cut = static_cast<std::size_t>(match.length) > bytes.bytes.size();
    const QString more = cut ? QStringLiteral(" ...") : QString();
    switch (column) {
    case offset_column: return QString::number(match.first);
    case hex_column: return offset_hex(match.first);
    case length_column: return QString::number(match.length);
    case bytes_column:
        if (bytes.failed)
            return tr("greska");
        return QString::fromStdString(hex_with_spaces(bytes.bytes)) + more;
    case text_column: {
        if (bytes.failed)
            return tr("greska");
        QString shown;
        for (const std::uint8_t byte : bytes.bytes)
            shown += glyph_for(code_page::windows_1250, byte).text;
        return shown + more;
    }
    default: return {};
    }
}

QVariant Tresults_model::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::TextAlignmentRole) {
        const bool number = index.column() == offset_column || index.column() == length_column;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    const bool read = index.column() == bytes_column || index.column() == text_column;
    return text(index.row(), index.column(), read ? bytes_of(index.row()) : row_bytes{});
}

QVariant Tresults_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case offset_column: return tr("Pozicija");
    case hex_column: return tr("Hex");
    case length_column: return tr("Duzina");
    case bytes_column: return tr("Bajtovi");
    case text_column: return tr("Tekst");
    default: return {};
    }
}

QString Tresults_model::line(int row) const
{
    // Read afresh, not through the rows kept for painting: a copy of many rows
    // would push out the ones on show.
    const row_bytes bytes = read_row(row);
    QStringList columns;
    for (int column = 0; column < column_count; ++column)
        columns << text(row, column, bytes);
    return columns.join(u'\t');
}

}  // namespace vantrel
