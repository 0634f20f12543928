#pragma once
// The one place where the program's errors reach the user: every entry from Qt
// (a slot or an event override) runs its body through guarded(). And the message
// boxes that ask the user a question or tell a notice.

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/errors.h"
#include "ui/base/seam.h"

class QMessageBox;
class QWidget;

namespace vantrel {

// Shows an error to the user: a modal critical message box, titled with the
// application's title, with the error's text and, when not empty, an informative
// line below it (the file the error concerns).
[[nodiscard]] Tseam<void(const QString& title, const QString& text, const QString& informative)>& error_box();

// The box error_box() shows, not yet shown: wide enough for its whole title.
[[nodiscard]] std::unique_ptr<QMessageBox> make_error_box(const QString& title, const QString& text,
                                                          const QString& informative, QWidget* parent);

// A failed file operation on a file other than the open one (a file being
// opened): the io_error as it was, and that file's name as the user reads it.
class io_error_about : public io_error {
public:
    io_error_about(const io_error& error, QString file) : io_error(error), file_(std::move(file)) {}
    [[nodiscard]] const QString& file() const { return file_; }

private:
    QString file_;
};

// Runs `body`; an io_error it throws goes on as an io_error_about `file`. Any
// other io_error that reaches guarded() concerns the open file.
void about_file(const QString& file, const std::function<void()>& body);

// The informative line for an error about `file`: its name and its folder,
// 'Fajl "data.bin" u folderu /home/ana'.
[[nodiscard]] QString file_line(const QString& file);

// A question the user answers yes (true) or no, and a notice the user only
// reads: modal message boxes titled with the application's title.
[[nodiscard]] Tseam<bool(const QString& text)>& question_box();
[[nodiscard]] Tseam<void(const QString& text)>& notice_box();

// The application's title: the program file's name without folder and without
// everything from its first ".", every character after the first in small letters.
[[nodiscard]] QString application_title();
// The same rule for any program path.
[[nodiscard]] QString title_from_program_path(const QString& path);

// The error box's text for an error's text: a "." is added when the text is not
// empty and its last character's code is above that of ".".
[[nodiscard]] QString error_box_text(const std::string& what);

// The error box's text for any error: its what() as error_box_text makes it.
[[nodiscard]] QString error_text(const std::exception_ptr& error);

// Runs `body`; an error it throws is shown in the error box and goes no further,
// a file error with the file it concerns as the informative line (about_file).
// Returns false when the body ended in an error.
bool guarded(const std::function<void()>& body) noexcept;

// Runs `handler` of `receiver` through guarded() whenever `sender` emits
// `signal` (whatever it carries): how the window's controls reach its handlers.
template <class Sender, class Signal, class Receiver>
void connect_handler(Sender* sender, Signal signal, Receiver* receiver, void (Receiver::*handler)())
{
    QObject::connect(sender, signal, receiver, [receiver, handler] { guarded([&] { (receiver->*handler)(); }); });
}

}  // namespace vantrel
