/*
 * Builds the summary of a comparison for the user. report_rows() turns a comparison_report into
 * caption/text pairs, and run_summary_dialog() lays those pairs out in a form with selectable
 * values and a Close button. summary_dialog() hands out one static seam that starts out wrapping
 * run_summary_dialog().
 */
#include "ui/compare/compare_dialog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/base/counted_bytes.h"
#include "ui/base/error_box.h"

namespace vantrel {
namespace {

QString offset_text(std::int64_t offset)
{
    // Shows the offset in decimal and then in upper-case hex: 255 gives "255 (0xFF)".
    return QString::number(offset) + QStringLiteral(" (0x") + QString::number(offset, 16).toUpper() + u')';
}

void run_summary_dialog(QWidget* parent, const comparison_report& report)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dialog_rezultat"));
    dialog.setWindowTitle(QCoreApplication::translate("vantrel::compare_dialog", "Rezultat poredjenja"));
    auto* form = new QFormLayout;
    for (const auto& [caption, text] : report_rows(report)) {
        auto* value = new QLabel(text, &dialog);
        // Values can be selected by mouse or keyboard so the user can copy offsets and names.
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        auto* label = new QLabel(caption + u':', &dialog);
        // The buddy ties each caption to its value label.
        label->setBuddy(value);
        form->addRow(label, value);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    buttons->button(QDialogButtonBox::Close)
        ->setText(QCoreApplication::translate("vantrel::compare_dialog", "Zatvori"));
    // Close has the reject role, so pressing it emits rejected, which ends exec().
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    fit_title(dialog);
    dialog.exec();
}

}  // namespace

QList<QPair<QString, QString>> report_rows(const comparison_report& report)
{
    const compare_summary& s = report.summary;
    return {
        {QCoreApplication::translate("vantrel::compare_dialog", "Ovaj fajl"), report.name_a},
        {QCoreApplication::translate("vantrel::compare_dialog", "Velicina"), bytes_text(s.size_a)},
        {QCoreApplication::translate("vantrel::compare_dialog", "Drugi fajl"), report.name_b},
        {QCoreApplication::translate("vantrel::compare_dialog", "Velicina"), bytes_text(s.size_b)},
        {QCoreApplication::translate("vantrel::compare_dialog", "Rezultat"),
         s.equal ? QCoreApplication::translate("vantrel::compare_dialog", "fajlovi su jednaki")
                 : QCoreApplication::translate("vantrel::compare_dialog", "fajlovi se razlikuju")},
        {QCoreApplication::translate("vantrel::compare_dialog", "Prva razlika"),
         s.first_difference >= 0 ? offset_text(s.first_difference)
                                 : QCoreApplication::translate("vantrel::compare_dialog", "nema")},
        {QCoreApplication::translate("vantrel::compare_dialog", "Razlicitih bajtova"),
         QString::number(s.differing_bytes)},
        {QCoreApplication::translate("vantrel::compare_dialog", "Nizova razlika"), QString::number(s.differing_runs)},
    };
}

Tseam<void(QWidget* parent, const comparison_report& report)>& summary_dialog()
{
    // A function-local static is built once, on the first call, so every caller gets the same seam
    // object.
    static Tseam<void(QWidget*, const comparison_report&)> dialog(run_summary_dialog);
    return dialog;
}

}  // namespace vantrel
