#pragma once
// "Trazi..." and "Idi na...": what the user asks to find or to go to, the dialogs
// that ask it, and the byte pattern a request stands for.

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "core/byte_pattern.h"
#include "core/byte_search.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace vantrel {

// What a text pattern is written in.
enum class text_encoding {
    windows_1250,  // the table's code page
    windows_1252,
    utf8
};

struct find_request {
    QString pattern;
    bool hex = false;  // a hex pattern; otherwise text in `encoding`
    text_encoding encoding = text_encoding::windows_1250;
    bool match_case = true;
    search_direction direction = search_direction::forward;
};

// The bytes `request` asks for. Throws input_error, its message naming the bad
// part: a hex text that is not hex, a character the code page cannot write, an
// empty pattern. Case-insensitive text matches each letter in either case: in
// the single-byte code pages by their case pairs; in UTF-8 by the character's
// lower, upper and title case where those have its length in bytes.
[[nodiscard]] byte_pattern pattern_of(const find_request& request);

// The find dialog: the pattern, "Tekst" or "Hex", the code page, "Razlikuj
// velika i mala slova", and the direction.
class Tfind_dialog : public QDialog {
    Q_OBJECT
public:
    explicit Tfind_dialog(QWidget* parent = nullptr);

    void set_request(const find_request& request);
    [[nodiscard]] find_request request() const;

private:
    void follow_kind();

    QLineEdit* pattern_;
    QRadioButton* text_;
    QRadioButton* hex_;
    QComboBox* encoding_;
    QCheckBox* match_case_;
    QRadioButton* forward_;
    QRadioButton* backward_;
};

// Asks for a find, starting from the last request; nothing when cancelled. The
// default runs Tfind_dialog over the window; tests replace it. An empty function
// restores the default.
using find_dialog_fn = std::function<std::optional<find_request>(const find_request& last)>;
find_dialog_fn set_find_dialog(find_dialog_fn dialog);
[[nodiscard]] std::optional<find_request> ask_find(QWidget* parent, const find_request& last);

// Asks for an offset to go to (the text as typed); nothing when cancelled. The
// default is a small modal input dialog; tests replace it.
using go_to_dialog_fn = std::function<std::optional<QString>()>;
go_to_dialog_fn set_go_to_dialog(go_to_dialog_fn dialog);
[[nodiscard]] std::optional<QString> ask_go_to(QWidget* parent);

}  // namespace vantrel
