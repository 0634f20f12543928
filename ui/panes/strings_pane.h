#pragma once
// The content of the "Niske" pane: where the strings are looked for (the whole
// file or the selection), their kinds, their fewest characters, the text a
// string shown must hold, the "Trazi" button, the list, and a line that says
// what the list holds.

#include <QWidget>
#include <vector>

#include "core/file_strings.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vantrel {

class Tpane_list;

// Where the strings are looked for.
enum class strings_source {
    file,       // "Ceo fajl"
    selection,  // "Izbor"
};

class Tstrings_pane : public QWidget {
    Q_OBJECT
public:
    explicit Tstrings_pane(QWidget* parent = nullptr);

    [[nodiscard]] Tpane_list* list() const { return list_; }
    [[nodiscard]] strings_source source() const;
    // The kinds ticked, in the order of string_kind. Of the single-byte kinds
    // (1250, 1252, ASCII) at most one is ticked: they overlap, so two of them
    // would list most strings twice.
    [[nodiscard]] std::vector<string_kind> kinds() const;
    [[nodiscard]] int least_characters() const;
    // The text a string shown must hold, any letter case; empty: every string.
    [[nodiscard]] QString filter() const;

    // The controls, for tests and the screenshot.
    [[nodiscard]] QRadioButton* source_button(strings_source source) const;
    [[nodiscard]] QCheckBox* kind_box(string_kind kind) const;
    [[nodiscard]] QSpinBox* least_box() const { return least_; }
    [[nodiscard]] QLineEdit* filter_field() const { return filter_; }
    [[nodiscard]] QPushButton* search_button() const { return search_; }

    // The line under the list.
    void set_status(const QString& text);
    [[nodiscard]] QString status() const;

signals:
    // The user changed a choice, the filter among them.
    void choice_changed();
    // "Trazi", or Enter in the filter: list the strings again now.
    void search_asked();

private:
    QButtonGroup* source_;
    std::vector<QCheckBox*> kinds_;  // by string_kind
    QSpinBox* least_;
    QLineEdit* filter_;
    QPushButton* search_;
    Tpane_list* list_;
    QLabel* status_;
};

}  // namespace vantrel
