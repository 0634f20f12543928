#include "ui/base/error_box.h"

#include <QAbstractButton>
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

bool default_question_box(const QString& text)
{
    QMessageBox box(QMessageBox::Question, application_title(), text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Da"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Ne"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void default_notice_box(const QString& text)
{
    QMessageBox box(QMessageBox::Information, application_title(), text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}  // namespace

Tseam<void(const QString& title, const QString& text)>& error_box()
{
    static Tseam<void(const QString&, const QString&)> box(default_error_box);
    return box;
}

Tseam<bool(const QString& text)>& question_box()
{
    static Tseam<bool(const QString&)> box(default_question_box);
    return box;
}

Tseam<void(const QString& text)>& notice_box()
{
    static Tseam<void(const QString&)> box(default_notice_box);
    return box;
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
        error_box()(application_title(), text);
    } catch (...) {
        // Nothing is left to report an error of the error box to.
    }
    return false;
}

}  // namespace vantrel
