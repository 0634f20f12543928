#pragma once
// The rows of the "Oznake" pane: one a mark of a mark set (core/marks.h), in its
// order (by offset), each its offset in decimal and in hex, its length, its name,
// and where the file now ends before it, a note saying so.

#include <QAbstractTableModel>
#include <cstdint>

#include "core/marks.h"

namespace vantrel {

class Tmarks_model : public QAbstractTableModel {
    Q_OBJECT
public:
    enum column : int {
        offset_column,  // "Pozicija": decimal
        hex_column,     // "Hex"
        length_column,  // "Duzina"
        name_column,    // "Ime"
        note_column,    // "Napomena": "iza kraja fajla", "delom iza kraja fajla"
        column_count
    };

    // Rows of `marks`, which outlives the model; reset() after each change of it.
    Tmarks_model(const mark_set& marks, QObject* parent);

    // The marks changed: every row is read afresh.
    void reset();
    // The file now holds `size` bytes: the notes follow it.
    void set_file_size(std::int64_t size);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const mark_set& marks_;
    std::int64_t file_size_ = 0;
};

}  // namespace vantrel
