#include "ui/compare/compare_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/base/counted_bytes.h"

namespace vantrel {
namespace {

QString offset_text(std::int64_t offset)
{
    return QString::number(offset) + QStringLiteral(" (0x") + QString::number(offset, 16).toUpper() + u')';
}

void run_summary_dialog(QWidget* parent, const comparison_report& report)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dialog_rezultat"));
    dialog.setWindowTitle(QStringLiteral("Rezultat poredjenja"));
    auto* form = new QFormLayout;
    for (const auto& [caption, text] : report_rows(report)) {
        auto* value = new QLabel(text, &dialog);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        auto* label = new QLabel(caption + u':', &dialog);
        label->setBuddy(value);
        form->addRow(label, value);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zatvori"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    dialog.exec();
}

}  // namespace

QList<QPair<QString, QString>> report_rows(const comparison_report& report)
{
    const compare_summary& s = report.summary;
    return {
        {QStringLiteral("Ovaj fajl"), report.name_a},
        {QStringLiteral("Velicina"), bytes_text(s.size_a)},
        {QStringLiteral("Drugi fajl"), report.name_b},
        {QStringLiteral("Velicina"), bytes_text(s.size_b)},
        {QStringLiteral("Rezultat"),
         s.equal ? QStringLiteral("fajlovi su jednaki") : QStringLiteral("fajlovi se razlikuju")},
        {QStringLiteral("Prva razlika"),
         s.first_difference >= 0 ? offset_text(s.first_difference) : QStringLiteral("nema")},
        {QStringLiteral("Razlicitih bajtova"), QString::number(s.differing_bytes)},
        {QStringLiteral("Nizova razlika"), QString::number(s.differing_runs)},
    };
}

Tseam<void(QWidget* parent, const comparison_report& report)>& summary_dialog()
{
    static Tseam<void(QWidget*, const comparison_report&)> dialog(run_summary_dialog);
    return dialog;
}

}  // namespace vantrel
