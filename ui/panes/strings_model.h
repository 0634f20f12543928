#pragma once
// The rows of the "Niske" pane: one a string found (core/file_strings.h), each
// its offset in decimal and in hex, its length in bytes, its kind, and its text,
// read from the file only when a row is shown (and kept for the rows shown
// last). A row is the string's 16 bytes: a million rows are 16 MB, whatever
// their texts.

#include <QAbstractTableModel>
#include <QCache>
#include <QString>
#include <functional>
#include <span>
#include <vector>

#include "core/file_strings.h"

namespace vantrel {

// A kind's name as the pane shows it: "1250", "1252", "ASCII", "UTF-16 LE", "UTF-16 BE".
[[nodiscard]] QString string_kind_name(string_kind kind);

class Tstrings_model : public QAbstractTableModel {
    Q_OBJECT
public:
    enum column : int {
        offset_column,  // "Pozicija": decimal
        hex_column,     // "Hex"
        length_column,  // "Duzina": bytes
        kind_column,    // "Vrsta"
        text_column,    // "Tekst"
        column_count
    };

    // Reads a string's text for showing; throws what the read throws.
    using text_reader = std::function<string_text(const found_string& found)>;

    explicit Tstrings_model(QObject* parent);

    // The rows go, and texts are read from now on with `reader` (none: no text).
    void reset(text_reader reader);
    // Rows for `found`, after the rows there are.
    void append(std::span<const found_string> found);
    [[nodiscard]] const std::vector<found_string>& strings() const { return strings_; }

    // The text of row `row` as shown: the string's first default_shown_characters
    // characters, "..." after them when it holds more, "greska" when it cannot
    // be read (the file changed).
    [[nodiscard]] QString text(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<found_string> strings_;
    text_reader reader_;
    // The texts of the rows shown last, by row: a repaint reads nothing again.
    mutable QCache<int, QString> texts_;
};

}  // namespace vantrel
