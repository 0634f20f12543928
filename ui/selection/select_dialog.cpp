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

std::optional<select_request> run_select_dialog(QWidget* parent, const select_request& last,
                                                const select_check& check)
{
    Tselect_dialog dialog(parent, check);
    dialog.set_request(last);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.request();
}

}  // namespace

Tselect_dialog::Tselect_dialog(QWidget* parent, select_check check)
    : QDialog(parent),
      check_(std::move(check)),
      refusal_(new QLabel(this)),
      from_(new QLineEdit(this)),
      to_(new QRadioButton(tr("Do"), this)),
      length_(new QRadioButton(tr("Duzina"), this)),
      to_or_length_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("dialog_izaberi"));
    setWindowTitle(tr("Izaberi"));
    from_->setObjectName(QStringLiteral("edit_od"));
    // Named for a screen reader; the second field by the choice before it.
    from_->setAccessibleName(tr("Od"));
    const auto name_end = [this] { to_or_length_->setAccessibleName(length_->isChecked() ? tr("Duzina") : tr("Do")); };
    connect(length_, &QRadioButton::toggled, this, name_end);
    to_or_length_->setObjectName(QStringLiteral("edit_do"));
    to_->setObjectName(QStringLiteral("radio_do"));
    length_->setObjectName(QStringLiteral("radio_duzina"));

    auto* ends = new QButtonGroup(this);
    ends->addButton(to_);
    ends->addButton(length_);
    auto* end_row = new QHBoxLayout;
    end_row->addWidget(to_);
    end_row->addWidget(length_);
    end_row->addStretch();

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Izaberi"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("Odustani"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(tr("Od:"), from_);
    form->addRow(QString(), end_row);
    form->addRow(QString(), to_or_length_);
    form->addRow(new QLabel(tr("0x.. hex, +/- od kursora; duzina bez znaka"), this));
    // The reason a request was refused, read out by a screen reader as it shows.
    refusal_->setObjectName(QStringLiteral("izaberi_greska"));
    refusal_->setWordWrap(true);
    refusal_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    refusal_->hide();
    form->addRow(refusal_);
    form->addRow(buttons);
    set_request({});
    name_end();
}

void Tselect_dialog::set_request(const select_request& request)
{
    from_->setText(request.from);
    from_->selectAll();
    to_or_length_->setText(request.to_or_length);
    (request.is_length ? length_ : to_)->setChecked(true);
}

select_request Tselect_dialog::request() const
{
    return {from_->text(), to_or_length_->text(), length_->isChecked()};
}

QString Tselect_dialog::refusal() const
{
    return refusal_->isHidden() ? QString() : refusal_->text();
}

void Tselect_dialog::accept()
{
    const std::optional<QString> wrong = check_ ? check_(request()) : std::nullopt;
    if (!wrong) {
        QDialog::accept();
        return;
    }
    refusal_->setText(*wrong);
    refusal_->show();
    refusal_->setAccessibleName(*wrong);
    from_->setFocus();
    from_->selectAll();
}

Tseam<std::optional<select_request>(QWidget* parent, const select_request& last, const select_check& check)>&
select_dialog()
{
    static Tseam<std::optional<select_request>(QWidget*, const select_request&, const select_check&)> dialog(
        run_select_dialog);
    return dialog;
}

}  // namespace vantrel
