/*
 * Runs a callable and turns any exception it throws into a modal critical message titled after the
 * program. The message goes through a replaceable box routine, which set_error_box swaps and a
 * null argument resets to the default. Errors raised by the box itself are swallowed.
 */
#include "ui/error_box.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <exception>

#include "core/errors.h"

namespace vantrel {
namespace {

void default_error_box(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

// A function-local static, so every caller on every path reaches the same routine, and it exists
// before its first use.
error_box_fn& current_box()
{
    static error_box_fn box = default_error_box;
    return box;
}

}  // namespace

error_box_fn set_error_box(error_box_fn box)
{
    // The old routine is moved out before the assignment, so the caller gets back whatever was in
    // place.
    error_box_fn previous = std::move(current_box());
    current_box() = box ? std::move(box) : error_box_fn(default_error_box);
    return previous;
}

QString application_title()
{
    QString path = QCoreApplication::applicationFilePath();
    if (path.isEmpty() && !QCoreApplication::arguments().isEmpty())
        path = QCoreApplication::arguments().constFirst();
    return title_from_program_path(path);
}

// Keeps the file name up to its first dot, then capitalises it: "/opt/bin/VANTREL.exe" gives
// "VANTREL", then "Vantrel".
QString title_from_program_path(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString error_box_text(const std::string& what)
{
    QString text = QString::fromStdString(what);
    if (!text.isEmpty() && text.back().unicode() > u'.')
        text += u'.';
    return text;
}

bool guarded(const std::function<void()>& body) noexcept
{
    QString text;
    try {
        body();
        return true;
    } catch (const std::exception& error) {
        text = error_box_text(error.what());
    } catch (...) {
        text = QStringLiteral("Unknown error.");
    }
    try {
        current_box()(application_title(), text);
    } catch (...) {
        // Nothing is left to report an error of the error box to.
    }
    // Reached only after the failure was shown, or after showing it failed too.
    return false;
}

}  // namespace vantrel
