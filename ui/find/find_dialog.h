#pragma once
// "Trazi...", "Nadji sve..." and "Idi na...": the dialogs that ask what to find
// and where to go.

#include <QDialog>
#include <QString>
#include <optional>

#include "ui/base/seam.h"
#include "ui/find/text_pattern.h"

class QComboBox;
class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace vantrel {

// What the find dialog asks for: one match ("Trazi"), or every match ("Nadji
// sve"), which has no direction.
enum class find_purpose {
    one,
    all
};

// The find dialog: the pattern, "Tekst", "Hex" or "Izraz", the code page,
// "Razlikuj velika i mala slova", the direction (for one match), and "U izabranom".
class Tfind_dialog : public QDialog {
    Q_OBJECT
public:
    explicit Tfind_dialog(QWidget* parent = nullptr, find_purpose purpose = find_purpose::one);

    void set_request(const find_request& request);
    [[nodiscard]] find_request request() const;

private:
    void follow_kind();

    QLineEdit* pattern_;
    QRadioButton* text_;
    QRadioButton* hex_;
    QRadioButton* expression_;
    QComboBox* encoding_;
    QCheckBox* match_case_;
    QRadioButton* forward_;
    QRadioButton* backward_;
    QCheckBox* in_selection_;
};

// Asks for a find over `parent`, starting from the last request; nothing when
// cancelled. The standard one runs Tfind_dialog.
[[nodiscard]] Tseam<std::optional<find_request>(QWidget* parent, const find_request& last)>& find_dialog();

// Asks for a "Nadji sve" over `parent`, starting from the last request; nothing
// when cancelled. The standard one runs Tfind_dialog for every match: its answer's
// direction is the one it was given.
[[nodiscard]] Tseam<std::optional<find_request>(QWidget* parent, const find_request& last)>& find_all_dialog();

// Asks for an offset to go to (the text as typed); nothing when cancelled. The
// standard one is a small modal input dialog.
[[nodiscard]] Tseam<std::optional<QString>(QWidget* parent)>& go_to_dialog();

}  // namespace vantrel
