#pragma once
// "Izaberi...": the dialog that asks which bytes to select.

#include <QDialog>
#include <QString>
#include <optional>

#include "ui/base/seam.h"

class QLineEdit;
class QRadioButton;

namespace vantrel {

// A range as typed: from an offset, to an offset or (`is_length`) for a length,
// in the go-to dialog's syntax (parse_range reads it).
struct select_request {
    QString from;
    QString to_or_length;
    bool is_length = false;
};

// The dialog: "Od" (from), then "Do" (to) or "Duzina" (length) and its field.
class Tselect_dialog : public QDialog {
    Q_OBJECT
public:
    explicit Tselect_dialog(QWidget* parent = nullptr);

    void set_request(const select_request& request);
    [[nodiscard]] select_request request() const;

private:
    QLineEdit* from_;
    QRadioButton* to_;
    QRadioButton* length_;
    QLineEdit* to_or_length_;
};

// Asks for a range over `parent`, starting from the last request; nothing when
// cancelled. The standard one runs Tselect_dialog.
[[nodiscard]] Tseam<std::optional<select_request>(QWidget* parent, const select_request& last)>& select_dialog();

}  // namespace vantrel
