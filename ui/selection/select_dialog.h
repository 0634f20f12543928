#pragma once
// "Izaberi...": the dialog that asks which bytes to select.

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

#include "ui/base/seam.h"

class QLabel;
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

// What is wrong with a request (the message the dialog shows), or nothing when
// it can be selected.
using select_check = std::function<std::optional<QString>(const select_request&)>;

// The dialog: "Od" (from), then "Do" (to) or "Duzina" (length) and its field.
// A request `check` refuses stays in the dialog, the reason under the fields.
class Tselect_dialog : public QDialog {
    Q_OBJECT
public:
    explicit Tselect_dialog(QWidget* parent = nullptr, select_check check = {});

    void set_request(const select_request& request);
    [[nodiscard]] select_request request() const;
    // The reason the last request was refused; empty when none was.
    [[nodiscard]] QString refusal() const;

    void accept() override;

private:
    select_check check_;
    QLabel* refusal_;
    QLineEdit* from_;
    QRadioButton* to_;
    QRadioButton* length_;
    QLineEdit* to_or_length_;
};

// Asks for a range over `parent`, starting from the last request; nothing when
// cancelled. The standard one runs Tselect_dialog, which keeps a request that
// `check` refuses.
[[nodiscard]] Tseam<std::optional<select_request>(QWidget* parent, const select_request& last,
                                                  const select_check& check)>&
select_dialog();

}  // namespace vantrel
