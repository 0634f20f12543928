/*
 * Builds and runs a modal dialog that asks for a byte range: an "Od" field, two exclusive radio
 * buttons that choose whether the second field is an end or a length, and accept and cancel
 * buttons. set_request fills the widgets from a select_request and request reads them back.
 * run_select_dialog seeds the dialog with the last request and returns the new one only on
 * acceptance. select_dialog hands out a Tseam built once around run_select_dialog.
 */
#include "ui/selection/select_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vantrel {
namespace {

std::optional<select_request> run_select_dialog(QWidget* parent, const select_request& last)
{
    // Lives on the stack; exec blocks until the dialog closes, and the widgets stay alive for
    // request() afterwards.
    Tselect_dialog dialog(parent);
    dialog.set_request(last);
    // Any result other than Accepted, such as "Odustani" or closing the window, yields nothing.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.request();
}

}  // namespace

Tselect_dialog::Tselect_dialog(QWidget* parent)
    : QDialog(parent),
      from_(new QLineEdit(this)),
      to_(new QRadioButton(QStringLiteral("Do"), this)),
      length_(new QRadioButton(QStringLiteral("Duzina"), this)),
      to_or_length_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("dialog_izaberi"));
    setWindowTitle(QStringLiteral("Izaberi"));
    from_->setObjectName(QStringLiteral("edit_od"));
    to_or_length_->setObjectName(QStringLiteral("edit_do"));
    to_->setObjectName(QStringLiteral("radio_do"));
    length_->setObjectName(QStringLiteral("radio_duzina"));

    // The group keeps only one of "Do" and "Duzina" checked at a time.
    auto* ends = new QButtonGroup(this);
    ends->addButton(to_);
    ends->addButton(length_);
    auto* end_row = new QHBoxLayout;
    end_row->addWidget(to_);
    end_row->addWidget(length_);
    end_row->addStretch();

    auto* buttons = new QDialogButtonBox(this);
    // As the default button, "Izaberi" is triggered by Enter.
    buttons->addButton(QStringLiteral("Izaberi"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Odustani"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Od:"), from_);
    // The empty label puts the radio row in the field column, under the "Od" field.
    form->addRow(QString(), end_row);
    form->addRow(QString(), to_or_length_);
    form->addRow(new QLabel(QStringLiteral("0x.. hex, +/- od kursora; duzina bez znaka"), this));
    form->addRow(buttons);
    // An empty request clears both fields and checks "Do", because is_length defaults to false.
    set_request({});
}

void Tselect_dialog::set_request(const select_request& request)
{
    from_->setText(request.from);
    // Selecting the old offset lets typing replace it at once.
    from_->selectAll();
    to_or_length_->setText(request.to_or_length);
    (request.is_length ? length_ : to_)->setChecked(true);
}

select_request Tselect_dialog::request() const
{
    // The fields are in the struct's order: from, to_or_length, is_length.
    return {from_->text(), to_or_length_->text(), length_->isChecked()};
}

Tseam<std::optional<select_request>(QWidget* parent, const select_request& last)>& select_dialog()
{
    // The function-local static is built on the first call, and every later call returns that same
    // object.
    static Tseam<std::optional<select_request>(QWidget*, const select_request&)> dialog(run_select_dialog);
    return dialog;
}

}  // namespace vantrel
