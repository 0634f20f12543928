#pragma once
// The value inspector: the content of the "Inspektor" tool pane, which shows the
// selection's first and last bytes and its length, and what the bytes from the
// cursor's byte on read as: integers of 8 to 64 bits, signed and unsigned, and
// 32- and 64-bit floats, each in both byte orders, and the byte's character under
// code pages 1250 and 1252 and as the start of a UTF-8 sequence; while the file is
// compared with another, the other file's byte beside this one's. It only shows
// what it is given; the window decides which bytes.

#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <optional>

#include "core/byte_range.h"
#include "core/value_inspector.h"

class QLineEdit;

namespace vantrel {

// What a field reads where its bytes could not be read ("error"); where they run
// past the end of the file it reads as a cell past the end does (end_text).
inline constexpr const char* inspector_error_word = "greska";

class Tinspector : public QWidget {
    Q_OBJECT
public:
    // Its fields empty; the pane that holds it is `parent`.
    explicit Tinspector(QWidget* parent);

    // Shows the values that start at bytes.data[0]: `bytes` are the file's bytes
    // from the cursor's byte on, fewer than cursor_reach only where the file ends
    // or, with `read_failed`, where the page after the cursor's could not be read.
    // A value the bytes do not reach reads end_text ("kraj"), or
    // inspector_error_word after a failed read. No bytes: every field reads so.
    void show_bytes(const cursor_bytes& bytes, bool read_failed);
    // Every field empty, for when no file is open.
    void show_nothing();
    // The selection's first and last offsets and its length, in decimal and hex;
    // empty fields when nothing is selected.
    void show_selection(const std::optional<byte_range>& selected);

    // While the window's file is compared with another: the comparison's rows,
    // the cursor's byte of this file (as show_bytes gave it) beside the other
    // file's `byte` at the same offset, each as its value and its characters
    // under code pages 1250 and 1252, under heads that name the two files; no
    // `byte`: the other file has ended there (end_text). Shown until
    // hide_compared.
    void show_compared(std::optional<std::uint8_t> byte, const QString& this_file, const QString& other_file);
    // No comparison: its rows hidden.
    void hide_compared();

private:
    // The number fields, by kind (as all_value_kinds) and byte order (little,
    // big); an 8-bit kind has one field, at both.
    std::array<std::array<QLineEdit*, 2>, all_value_kinds.size()> numbers_{};
    QLineEdit* cp1250_ = nullptr;
    QLineEdit* cp1252_ = nullptr;
    QLineEdit* utf8_ = nullptr;
    // The selection's rows, od / do / duzina (from, to, length), each in decimal
    // and hex.
    std::array<std::array<QLineEdit*, 2>, 3> selection_{};
    // Makes the comparison's rows, at its first show_compared.
    void add_compared_rows();
    // This file's column of the comparison's rows.
    void show_here(const cursor_bytes& bytes, bool read_failed);

    // The comparison's rows: what they show of this file (column 0) and of the
    // other (column 1), and every widget of them; none until a comparison is
    // first shown, hidden while nothing is compared.
    struct compared_fields {
        QLineEdit* value = nullptr;
        QLineEdit* cp1250 = nullptr;
        QLineEdit* cp1252 = nullptr;
    };
    std::array<compared_fields, 2> compared_{};
    QList<QWidget*> compared_rows_;
    // What show_bytes was given last, for this file's column made later.
    cursor_bytes last_bytes_;
    bool last_read_failed_ = false;
};

}  // namespace vantrel
