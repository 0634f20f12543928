#include "ui/base/error_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>
#include <algorithm>
#include <cmath>
#include <exception>

#include "core/errors.h"
#include "core/file_pages.h"
#include "ui/base/file_names.h"

namespace vantrel {
namespace {

// What a title bar holds beside its text: the window's icon and its buttons.
constexpr int title_bar_room = 120;
// The widest an error box grows for its informative line before it wraps it.
constexpr int informative_width = 500;

void default_error_box(const QString& title, const QString& text, const QString& informative)
{
    make_error_box(title, text, informative, QApplication::activeWindow())->exec();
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

Tseam<void(const QString& title, const QString& text, const QString& informative)>& error_box()
{
    static Tseam<void(const QString&, const QString&, const QString&)> box(default_error_box);
    return box;
}

std::unique_ptr<QMessageBox> make_error_box(const QString& title, const QString& text, const QString& informative,
                                            QWidget* parent)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box->setInformativeText(informative);
    // A message box is as wide as its texts, and a title longer than they are
    // would be cut in its title bar: a spacer under the texts makes room for it,
    // in the title bar's bold face. The box never grows past the screen.
    QFont title_font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    title_font.setBold(true);
    int title_width = QFontMetrics(title_font).horizontalAdvance(title) + title_bar_room;
    if (const QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen())
        title_width = std::min(title_width, screen->availableGeometry().width());
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (grid == nullptr)
        return box;
    grid->addItem(new QSpacerItem(title_width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
    // Qt wraps the informative text at every space to keep the box narrow; the
    // file's line reads better whole, as far as a box of moderate width allows.
    auto* line = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    const int index = line != nullptr ? grid->indexOf(line) : -1;
    if (index >= 0) {
        int row = 0;
        int column = 0;
        int rows = 0;
        int columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        const double width = QFontMetricsF(line->font()).horizontalAdvance(informative);
        const int room = std::min(static_cast<int>(std::ceil(width)) + 2 * line->margin() + 1, informative_width);
        grid->addItem(new QSpacerItem(room, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), column, 1,
                      columns);
    }
    return box;
}

void about_file(const QString& file, const std::function<void()>& body)
{
    try {
        body();
    } catch (const io_error_about&) {
        throw;  // it names its file already
    } catch (const io_error& error) {
        throw io_error_about(error, file);
    }
}

QString file_line(const QString& file)
{
    const QFileInfo info(file);
    if (info.fileName().isEmpty())
        return QStringLiteral("Fajl \"%1\"").arg(file);
    return QStringLiteral("Fajl \"%1\" u folderu %2").arg(info.fileName(), info.absolutePath());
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

QString error_text(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return error_box_text(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error.");
    }
}

bool guarded(const std::function<void()>& body) noexcept
{
    QString informative;
    std::exception_ptr error;
    try {
        body();
        return true;
    } catch (const io_error_about& e) {
        error = std::current_exception();
        informative = file_line(e.file());
    } catch (const io_error&) {
        error = std::current_exception();
        if (!podaci.file_name.empty())
            informative = file_line(shown_name(podaci.file_name));
    } catch (...) {
        error = std::current_exception();
    }
    try {
        error_box()(application_title(), error_text(error), informative);
    } catch (...) {
        // Nothing is left to report an error of the error box to.
    }
    return false;
}

}  // namespace vantrel
