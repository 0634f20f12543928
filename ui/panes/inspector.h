#pragma once
// The value inspector: the content of the "Inspektor" tool pane, which shows what
// the bytes from the cursor's byte on read as: integers of 8 to 64 bits, signed
// and unsigned, and 32- and 64-bit floats, each in both byte orders, and the
// byte's character under code pages 1250 and 1252 and as the start of a UTF-8
// sequence. It only shows what it is given; the window decides which bytes.

#include <QString>
#include <QWidget>
#include <array>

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

private:
    // The number fields, by kind (as all_value_kinds) and byte order (little,
    // big); an 8-bit kind has one field, at both.
    std::array<std::array<QLineEdit*, 2>, all_value_kinds.size()> numbers_{};
    QLineEdit* cp1250_ = nullptr;
    QLineEdit* cp1252_ = nullptr;
    QLineEdit* utf8_ = nullptr;
};

}  // namespace vantrel
