#pragma once
// The "Ekran" box: the cursor's byte as a character of code pages 1252 and 1250,
// in decimal, in hex and in binary, and its labels.

namespace Ui {
class Teditor;
}

namespace vantrel {

// Writes the byte `v` into the five fields of the box, in the order Char(eng),
// Char(slo), Ord, Binary, Hex. The character of code 0 shows as an empty field; a
// byte a code page leaves undefined shows its placeholder, dimmed.
void show_byte_forms(const Ui::Teditor& form, int v);

// The labels of the box are laid out for a narrow 8-point face, the one
// viewer_font() brings, in which each shows whole beside its field. Where that
// face is missing, a wider system font would run them under their fields: then all
// of them get the one smaller size at which each shows whole, so that they still
// read as one column.
void fit_byte_form_labels(const Ui::Teditor& form);

}  // namespace vantrel
