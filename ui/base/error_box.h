#pragma once
// The one place where the program's errors reach the user: every entry from Qt
// (a slot or an event override) runs its body through guarded().

#include <QString>
#include <functional>
#include <string>

namespace vantrel {

// Shows an error to the user. The default is a modal critical message box;
// tests replace it to collect the texts without a modal window.
using error_box_fn = std::function<void(const QString& title, const QString& text)>;

// Replaces the error box; returns the one it replaces. An empty function
// restores the default.
error_box_fn set_error_box(error_box_fn box);

// The application's title: the program file's name without folder and without
// everything from its first ".", every character after the first in small letters.
[[nodiscard]] QString application_title();
// The same rule for any program path.
[[nodiscard]] QString title_from_program_path(const QString& path);

// The error box's text for an error's text: a "." is added when the text is not
// empty and its last character's code is above that of ".".
[[nodiscard]] QString error_box_text(const std::string& what);

// A question for the user, answered yes (true) or no, and a notice the user only
// reads. The defaults are modal message boxes titled with the application's
// title; tests replace them. An empty function restores the default.
using question_box_fn = std::function<bool(const QString& text)>;
question_box_fn set_question_box(question_box_fn box);
[[nodiscard]] bool ask_user(const QString& text);
using notice_box_fn = std::function<void(const QString& text)>;
notice_box_fn set_notice_box(notice_box_fn box);
void tell_user(const QString& text);

// Runs `body`; an error it throws is shown in the error box and goes no further.
// Returns false when the body ended in an error.
bool guarded(const std::function<void()>& body) noexcept;

}  // namespace vantrel
