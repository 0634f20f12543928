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
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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

    // The bytes of a row shown, at most; a longer match ends in " ...".
    static constexpr std::size_t shown_bytes = 16;

    explicit Tresults_model(byte_reader read, QObject* parent = nullptr);

    // The matches listed, in order.
    [[nodiscard]] const std::vector<byte_range>& matches() const { return matches_; }
    // Adds `more` at the end of the list.
    void append(std::span<const byte_range> more);
    // Empties the list.
    void clear();
    // The column titles are read again (the language changed).
    void retranslate();

    // The first bytes of `match` that a row shows, read with `read` (throwing
    // what it throws).
    [[nodiscard]] static std::vector<std::uint8_t> first_bytes(const byte_range& match, const byte_reader& read);
    // The texts of `match`'s columns, in their order, its first bytes `first` as
    // first_bytes() read them: "4096", "0x1000", "3", "41 62 43", "AbC"; the bytes
    // and the text say "greska" when they could not be read (nothing).
    [[nodiscard]] static QStringList texts(const byte_range& match,
                                           const std::optional<std::vector<std::uint8_t>>& first);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role = Qt::DisplayRole) const override;

private:
    // The row's texts, its bytes read once while it stays among the rows shown
    // last; a failed read (the file changed) shows "greska", as painting cannot
    // show an error box.
    [[nodiscard]] const QStringList& row_texts(int row) const;

    byte_reader read_;
    std::vector<byte_range> matches_;
    mutable QCache<int, QStringList> shown_rows_;
};

}  // namespace vantrel
