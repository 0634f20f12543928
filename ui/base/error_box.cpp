#include "ui/base/error_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <exception>
#include <utility>

#include "core/errors.h"

namespace vantrel {
namespace {

void default_error_box(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

error_box_fn& current_box()
{
    static error_box_fn box = default_error_box;
    return box;
}

bool default_question_box(const QString& text)
{
    QMessageBox box(QMessageBox::Question, application_title(), text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Da"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Ne"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

question_box_fn& current_question_box()
{
    static question_box_fn box = default_question_box;
    return box;
}

void default_notice_box(const QString& text)
{
    QMessageBox box(QMessageBox::Information, application_title(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

notice_box_fn& current_notice_box()
{
    static notice_box_fn box = default_notice_box;
    return box;
}

// Puts `box` in use in place of `in_use`, or `fallback` when `box` is empty, and
// hands back the one it replaced.
template <class Fn>
Fn exchange_box(Fn& in_use, Fn box, Fn fallback)
{
    Fn previous = std::move(in_use);
    in_use = box ? std::move(box) : std::move(fallback);
    return previous;
}

}  // namespace

error_box_fn set_error_box(error_box_fn box)
{
    return exchange_box(current_box(), std::move(box), error_box_fn(default_error_box));
}

question_box_fn set_question_box(question_box_fn box)
{
    return exchange_box(current_question_box(), std::move(box), question_box_fn(default_question_box));
}

bool ask_user(const QString& text)
{
    return current_question_box()(text);
}

notice_box_fn set_notice_box(notice_box_fn box)
{
    return exchange_box(current_notice_box(), std::move(box), notice_box_fn(default_notice_box));
}

void tell_user(const QString& text)
{
    current_notice_box()(text);
}

QString application_title()
{
    QString path = QCoreApplication::applicationFilePath();
    if (path.isEmpty() && !QCoreApplication::arguments().isEmpty())
        path = QCoreApplication::arguments().constFirst();
    return title_from_program_path(path);
}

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
    return false;
}

}  // namespace vantrel
