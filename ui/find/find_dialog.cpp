/*
 * Builds the find dialog and the go-to input dialog, and gives each a static seam whose standard
 * routine runs it modally. The find dialog takes a request through set_request and gives the
 * edited one back through request(). The constructor passes a default request, so a new dialog
 * starts consistent. The purpose changes only the names, the accept button and whether the
 * direction row shows.
 */
#include "ui/find/find_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace vantrel {
namespace {

std::optional<find_request> run_find_dialog(QWidget* parent, const find_request& last, find_purpose purpose)
{
    // Built on the stack and run with exec(), so it is modal and gone on return; cancelling or
    // closing it yields nothing.
    Tfind_dialog dialog(parent, purpose);
    dialog.set_request(last);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.request();
}

std::optional<QString> run_go_to_dialog(QWidget* parent)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dialog_idi_na"));
    dialog.setWindowTitle(QCoreApplication::translate("vantrel::go_to_dialog", "Idi na"));
    dialog.setLabelText(QCoreApplication::translate("vantrel::go_to_dialog", "Pozicija (0x.. hex, +/- od kursora):"));
    dialog.setOkButtonText(QCoreApplication::translate("vantrel::go_to_dialog", "Idi"));
    dialog.setCancelButtonText(QCoreApplication::translate("vantrel::go_to_dialog", "Odustani"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Returned as typed; turning it into an offset is left to the caller.
    return dialog.textValue();
}

}  // namespace

Tfind_dialog::Tfind_dialog(QWidget* parent, find_purpose purpose)
    : QDialog(parent),
      pattern_(new QLineEdit(this)),
      text_(new QRadioButton(tr("Tekst"), this)),
      hex_(new QRadioButton(QStringLiteral("Hex"), this)),
      expression_(new QRadioButton(tr("Izraz"), this)),
      encoding_(new QComboBox(this)),
      match_case_(new QCheckBox(tr("Razlikuj velika i mala slova"), this)),
      forward_(new QRadioButton(tr("Napred"), this)),
      backward_(new QRadioButton(tr("Nazad"), this)),
      in_selection_(new QCheckBox(tr("U izabranom"), this))
{
    const bool all = purpose == find_purpose::all;
    setObjectName(all ? QStringLiteral("dialog_nadji_sve") : QStringLiteral("dialog_trazi"));
    setWindowTitle(all ? tr("Nadji sve") : tr("Trazi"));
    pattern_->setObjectName(QStringLiteral("edit_trazi"));
    // Each entry carries its text_encoding as int data, which set_request looks up with findData
    // and request() casts back.
    encoding_->addItem(QStringLiteral("1250"), int(text_encoding::windows_1250));
    encoding_->addItem(QStringLiteral("1252"), int(text_encoding::windows_1252));
    encoding_->addItem(QStringLiteral("UTF-8"), int(text_encoding::utf8));

    // The groups keep the radio buttons of each row mutually exclusive.
    auto* kinds = new QButtonGroup(this);
    kinds->addButton(text_);
    kinds->addButton(hex_);
    kinds->addButton(expression_);
    expression_->setObjectName(QStringLiteral("radio_izraz"));
    expression_->setToolTip(tr("Regularni izraz nad bajtovima: \\xNN, klase [\\x80-\\xff], ponavljanja {m,n}, "
                               "tacka za bilo koji bajt"));
    auto* directions = new QButtonGroup(this);
    directions->addButton(forward_);
    directions->addButton(backward_);

    auto* kind_row = new QHBoxLayout;
    kind_row->addWidget(text_);
    kind_row->addWidget(hex_);
    kind_row->addWidget(expression_);
    kind_row->addStretch();
    auto* direction_row = new QHBoxLayout;
    direction_row->addWidget(forward_);
    direction_row->addWidget(backward_);
    direction_row->addStretch();
    auto* buttons = new QDialogButtonBox(this);
    // The accept button is the default one, so Enter in the pattern field starts the find.
    buttons->addButton(all ? tr("Nadji sve") : tr("Trazi"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(tr("Odustani"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* form = new QFormLayout(this);
    form->addRow(tr("Trazi:"), pattern_);
    form->addRow(tr("Vrsta:"), kind_row);
    form->addRow(tr("Kodna strana:"), encoding_);
    form->addRow(QString(), match_case_);
    form->addRow(tr("Smer:"), direction_row);
    // Every match is listed in order: there is no direction to choose.
    form->setRowVisible(direction_row, !all);
    in_selection_->setObjectName(QStringLiteral("check_u_izabranom"));
    form->addRow(QString(), in_selection_);
    form->addRow(buttons);
    // Only hex's toggled signal is watched: it fires whenever hex is chosen or left, the only
    // changes that alter what follow_kind enables.
    connect(hex_, &QRadioButton::toggled, this, [this] { follow_kind(); });
    // Fills the controls with a default request and runs follow_kind once, so the enabled state
    // matches the checked kind from the start.
    set_request({});
}

void Tfind_dialog::set_request(const find_request& request)
{
    pattern_->setText(request.pattern);
    // Selected so that typing replaces the previous pattern.
    pattern_->selectAll();
    (request.kind == find_kind::hex          ? hex_
     : request.kind == find_kind::expression ? expression_
                                             : text_)
        ->setChecked(true);
    encoding_->setCurrentIndex(encoding_->findData(int(request.encoding)));
    match_case_->setChecked(request.match_case);
    (request.direction == search_direction::forward ? forward_ : backward_)->setChecked(true);
    in_selection_->setChecked(request.in_selection);
    follow_kind();
}

find_request Tfind_dialog::request() const
{
    find_request request;
    request.pattern = pattern_->text();
    // Read hex first, then expression; with neither checked the request is text.
    request.kind = hex_->isChecked()          ? find_kind::hex
                   : expression_->isChecked() ? find_kind::expression
                                              : find_kind::text;
    request.encoding = static_cast<text_encoding>(encoding_->currentData().toInt());
    request.match_case = match_case_->isChecked();
    // For "Nadji sve" the hidden direction radios still hold what set_request put there, so the
    // answer keeps the direction it was given.
    request.direction = forward_->isChecked() ? search_direction::forward : search_direction::backward;
    request.in_selection = in_selection_->isChecked();
    return request;
}

void Tfind_dialog::follow_kind()
{
    // A hex pattern is bytes: it has no code page and no letter case. An
    // expression has both, for the characters it writes itself.
    encoding_->setEnabled(!hex_->isChecked());
    match_case_->setEnabled(!hex_->isChecked());
}

Tseam<std::optional<find_request>(QWidget* parent, const find_request& last)>& find_dialog()
{
    // Built on the first call and kept for the process, so each call returns the same seam.
    static Tseam<std::optional<find_request>(QWidget*, const find_request&)> dialog(
        [](QWidget* parent, const find_request& last) { return run_find_dialog(parent, last, find_purpose::one); });
    return dialog;
}

Tseam<std::optional<find_request>(QWidget* parent, const find_request& last)>& find_all_dialog()
{
    static Tseam<std::optional<find_request>(QWidget*, const find_request&)> dialog(
        [](QWidget* parent, const find_request& last) { return run_find_dialog(parent, last, find_purpose::all); });
    return dialog;
}

Tseam<std::optional<QString>(QWidget* parent)>& go_to_dialog()
{
    // run_go_to_dialog fits the seam's signature as it is, so no wrapper is needed.
    static Tseam<std::optional<QString>(QWidget*)> dialog(run_go_to_dialog);
    return dialog;
}

}  // namespace vantrel
