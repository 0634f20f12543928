#pragma once
// The list of "Nadji sve" as a table: a row a match, its first byte in decimal
// and in hex, its length, and its first bytes as hex and as text in code page
// 1250 (as the table draws them). The list holds only the matches' places (16
// bytes a match); a row's bytes are read from the open file when the row is
// shown, with one read, and kept for the rows shown last, so a million rows cost
// what their places do.

#include <QAbstractTableModel>
#include <QCache>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/byte_range.h"

namespace vantrel {

class Tresults_model : public QAbstractTableModel {
    Q_OBJECT
public:
    enum column : int {
        offset_column,  // "Pozicija": 4096
        hex_column,     // "Hex": 0x1000
        length_column,  // "Duzina": 3
        bytes_column,   // "Bajtovi": 41 62 43
        text_column,    // "Tekst": AbC
        column_count
    };

    // Reads up to `into.size()` bytes of the open file from `offset`, returning how
    // many it read (fewer where the file ends); throws when the read fails.
    using byte_reader = std::function<std::size_t(std::int64_t offset, std::span<std::uint8_t> into)>;

    // The bytes of a row shown, at most; a longer match ends in "...".
    static constexpr std::size_t shown_bytes = 16;

    explicit Tresults_model(byte_reader read, QObject* parent = nullptr);

    // The matches listed, in order.
    [[nodiscard]] const std::vector<byte_range>& matches() const { return matches_; }
    // Adds `more` at the end of the list.
    void append(std::span<const byte_range> more);
    // Empties the list.
    void clear();

    // The row's texts, one line with a tab between columns, as the list copies it:
    // "4096\t0x1000\t3\t41 62 43\tAbC".
    [[nodiscard]] QString line(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    // The first bytes of a row's match as read; none when the read failed.
    struct row_bytes {
        std::vector<std::uint8_t> bytes;
        bool failed = false;
    };
    [[nodiscard]] row_bytes read_row(int row) const;
    // The row's bytes, read once while it stays among the rows shown last.
    [[nodiscard]] const row_bytes& bytes_of(int row) const;
    [[nodiscard]] QString text(int row, int column, const row_bytes& bytes) const;

    byte_reader read_;
    std::vector<byte_range> matches_;
    mutable QCache<int, row_bytes> read_rows_;
};

}  // namespace vantrel
