#pragma once
// The language the window speaks. Serbian without diacritics is the source text
// of every caption; English comes from a translation built into the program
// (translations/vantrel_en.ts). The choice lasts for the run: the program keeps
// no settings. Error texts are English in both languages and never translated.

#include <QLocale>
#include <functional>
#include <optional>
#include <string_view>

class QWidget;

namespace vantrel {

enum class language {
    serbian,  // the default
    english,
};

// The language on screen: Serbian until set_language() chooses another.
[[nodiscard]] language current_language();

// The language a name on the command line or in the environment gives: "sr" or
// "en"; nothing for any other text.
[[nodiscard]] std::optional<language> language_named(std::string_view name);

// Makes `chosen` the language on screen, at once: its translations (for English
// the window's words; for Serbian Qt's own words and the Serbian forms of counted
// nouns) take the place of the earlier ones, its locale writes dates and sizes,
// and every widget has its new texts when this returns. Needs the QApplication.
void set_language(language chosen);

// The translations of the current language, installed the first time only: a
// window made before any choice speaks Serbian, Qt's words included.
void install_language();

// The locale of the current language (Serbian in Latin script, or English), for
// what Qt writes by a locale: the open dialog's dates and sizes.
[[nodiscard]] QLocale language_locale();

// Runs `texts` now, and again whenever the language changes for as long as
// `widget` lives: where a widget's translated texts are set, so that they follow
// a change made while it exists (shown or hidden). After a change, `texts` runs
// once `widget` has heard of it (QWidget::changeEvent), in the order of the calls
// for one widget, and before the widgets made after it among its children.
void keep_translated(QWidget* widget, std::function<void()> texts);
// The same without the run now: for texts that are set elsewhere the first time.
void on_language_change(QWidget* widget, std::function<void()> texts);

}  // namespace vantrel
