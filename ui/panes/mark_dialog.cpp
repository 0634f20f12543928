/*
 * Asks for a mark's name in a modal QInputDialog. mark_name_dialog hands out one function-level
 * static Tseam built around run_mark_name_dialog, and callers invoke it like a function.
 */
#include "ui/panes/mark_dialog.h"

#include <QCoreApplication>
#include <QInputDialog>
#include <QLineEdit>

namespace vantrel {
namespace {

std::optional<QString> run_mark_name_dialog(QWidget* parent, const QString& place, const QString& name)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dialog_oznaci"));
    dialog.setWindowTitle(QCoreApplication::translate("mark_dialog", "Oznaci"));
    dialog.setLabelText(
        QCoreApplication::translate("mark_dialog", "Oznaka na %1\nIme (moze ostati prazno):").arg(place));
    dialog.setOkButtonText(QCoreApplication::translate("mark_dialog", "Oznaci"));
    dialog.setCancelButtonText(QCoreApplication::translate("mark_dialog", "Odustani"));
    dialog.setTextValue(name);
    // exec blocks until the dialog closes. Cancel, Escape or closing all give nullopt, while OK on
    // an empty field gives an empty string, which the caller keeps as a mark with no name.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

}  // namespace

Tseam<std::optional<QString>(QWidget* parent, const QString& place, const QString& name)>& mark_name_dialog()
{
    // A local static: built on the first call, and the same object is returned on every later
    // call.
    static Tseam<std::optional<QString>(QWidget*, const QString&, const QString&)> dialog(run_mark_name_dialog);
    return dialog;
}

}  // namespace vantrel
