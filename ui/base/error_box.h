#pragma once
// The one place where the program's errors reach the user: every entry from Qt
// (a slot or an event override) runs its body through guarded(). And the message
// boxes that ask the user a question or tell a notice.

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "ui/base/seam.h"

namespace vantrel {

// Shows an error to the user: a modal critical message box, titled with the
// application's title.
[[nodiscard]] Tseam<void(const QString& title, const QString& text)>& error_box();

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

// Runs `body`; an error it throws is shown in the error box and goes no further.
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
