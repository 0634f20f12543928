/*
 * Builds the two checksum dialogs and the seams through which the controller reaches them. The
 * question dialog has one check box per sum and starts from a given choice. It keeps its compute
 * button enabled only while a box is ticked. The results dialog lists one read-only row with a
 * copy button for each sum present in the report. checksum_dialog and checksum_results each hold a
 * function-local static seam whose default runs these dialogs modally.
 */
#include "ui/selection/checksum_dialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/base/counted_bytes.h"
#include "ui/selection/select_controller.h"

namespace vantrel {
namespace {

// The ticked boxes are returned only when the dialog is accepted; cancelling gives nullopt, and
// the controller then keeps its earlier choice.
std::optional<checksum_choice> run_checksum_dialog(QWidget* parent, const checksum_target& target,
                                                   const checksum_choice& last)
{
    Tchecksum_dialog dialog(parent, target);
    dialog.set_choice(last);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

void run_checksum_results(QWidget* parent, const checksum_report& report)
{
    Tchecksum_results dialog(parent, report);
    dialog.exec();
}

}  // namespace

// The whole file shows only its length. A selection shows its first and last offsets in decimal
// and hex, e.g. first 16 and length 16 read "Izbor od 16 (0x10) do 31 (0x1F), ".
QString target_text(const checksum_target& target)
{
    const QString length = bytes_text(target.range.length);
    if (target.whole_file)
        return QStringLiteral("Ceo fajl, ") + length;
    return QStringLiteral("Izbor od ") + decimal_and_hex(target.range.first) + QStringLiteral(" do ") +
           decimal_and_hex(target.range.last()) + QStringLiteral(", ") + length;
}

Tchecksum_dialog::Tchecksum_dialog(QWidget* parent, const checksum_target& target)
    : QDialog(parent),
      crc32_(new QCheckBox(QStringLiteral("CRC-32"), this)),
      sha256_(new QCheckBox(QStringLiteral("SHA-256"), this)),
      xxh3_(new QCheckBox(QStringLiteral("XXH3-64"), this)),
      compute_(nullptr)
{
    setObjectName(QStringLiteral("dialog_kontrolne_sume"));
    setWindowTitle(QStringLiteral("Kontrolne sume"));
    auto* buttons = new QDialogButtonBox(this);
    compute_ = buttons->addButton(QStringLiteral("Racunaj"), QDialogButtonBox::AcceptRole);
    compute_->setDefault(true);
    buttons->addButton(QStringLiteral("Odustani"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(target_text(target), this));
    for (QCheckBox* box : {crc32_, sha256_, xxh3_}) {
        layout->addWidget(box);
        // Every toggle re-evaluates whether Racunaj is enabled.
        connect(box, &QCheckBox::toggled, this, [this] { follow_ticks(); });
    }
    layout->addWidget(buttons);
    // Starts with all boxes ticked; run_checksum_dialog overrides this with the last choice right
    // after construction.
    set_choice({true, true, true});
}

void Tchecksum_dialog::set_choice(const checksum_choice& choice)
{
    crc32_->setChecked(choice.crc32);
    sha256_->setChecked(choice.sha256);
    xxh3_->setChecked(choice.xxh3);
    // setChecked emits toggled only when the state actually changes, so the button state is
    // recomputed explicitly here.
    follow_ticks();
}

checksum_choice Tchecksum_dialog::choice() const
{
    return {crc32_->isChecked(), sha256_->isChecked(), xxh3_->isChecked()};
}

void Tchecksum_dialog::follow_ticks()
{
    // With no box ticked Racunaj is disabled, so accepting the dialog asks for at least one sum.
    compute_->setEnabled(crc32_->isChecked() || sha256_->isChecked() || xxh3_->isChecked());
}

Tchecksum_results::Tchecksum_results(QWidget* parent, const checksum_report& report) : QDialog(parent)
{
    setObjectName(QStringLiteral("dialog_sume"));
    setWindowTitle(QStringLiteral("Kontrolne sume"));
    auto* grid = new QGridLayout(this);
    // The target text spans all three columns of row 0; the sum rows start at row 1.
    grid->addWidget(new QLabel(target_text(report.target), this), 0, 0, 1, 3);
    const QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    int row = 1;
    const auto add_row = [this, grid, &row, &digits](const QString& name, const QString& key, const std::string& text) {
        auto* field = new QLineEdit(QString::fromStdString(text), this);
        field->setObjectName(QStringLiteral("edit_") + key);
        field->setReadOnly(true);
        field->setFont(digits);
        // The field is as wide as its whole text in the fixed-width font plus 16 pixels, so a full
        // SHA-256 string shows without scrolling.
        field->setMinimumWidth(QFontMetrics(digits).horizontalAdvance(field->text()) + 16);
        field->setAccessibleName(name);
        auto* label = new QLabel(name, this);
        label->setBuddy(field);
        auto* copy = new QPushButton(QStringLiteral("Kopiraj"), this);
        copy->setObjectName(QStringLiteral("kopiraj_") + key);
        copy->setAccessibleName(QStringLiteral("Kopiraj ") + name);
        // The button is not auto-default, so Enter while it has focus does not trigger a copy.
        copy->setAutoDefault(false);
        // field and copy are both children of this dialog, so the captured field pointer lives as
        // long as the button that uses it.
        connect(copy, &QPushButton::clicked, this, [field] { QGuiApplication::clipboard()->setText(field->text()); });
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
        grid->addWidget(copy, row, 2);
        ++row;
    };
    // Only the sums present in the report get a row, in the order CRC-32, SHA-256, XXH3-64. row
    // counts them, so the close button lands below the last one.
    if (report.sums.crc32)
        add_row(QStringLiteral("CRC-32"), QStringLiteral("crc32"), crc32_text(*report.sums.crc32));
    if (report.sums.sha256)
        add_row(QStringLiteral("SHA-256"), QStringLiteral("sha256"), sha256_text(*report.sums.sha256));
    if (report.sums.xxh3)
        add_row(QStringLiteral("XXH3-64"), QStringLiteral("xxh3"), xxh3_text(*report.sums.xxh3));
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Zatvori"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, row, 0, 1, 3);
}

Tseam<std::optional<checksum_choice>(QWidget* parent, const checksum_target& target, const checksum_choice& last)>&
checksum_dialog()
{
    // This static is built on first use with the modal runner as its default, and every call
    // returns this same seam.
    static Tseam<std::optional<checksum_choice>(QWidget*, const checksum_target&, const checksum_choice&)> dialog(
        run_checksum_dialog);
    return dialog;
}

Tseam<void(QWidget* parent, const checksum_report& report)>& checksum_results()
{
    static Tseam<void(QWidget*, const checksum_report&)> dialog(run_checksum_results);
    return dialog;
}

}  // namespace vantrel
