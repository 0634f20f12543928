#include "ui/base/language.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTranslator>
#include <QWidget>
#include <array>
#include <utility>

namespace vantrel {
namespace {

language chosen = language::serbian;
// The application the translations were installed in; none yet.
QPointer<QCoreApplication> installed_in;

// The compiled translations each language installs, built into the program.
// Serbian is the source text of the window's words: its file only gives the
// forms a counted noun takes ("1 bajt", "2 bajta", "5 bajtova"); Qt's own words
// (the open dialog's, the panes' buttons') come in Serbian from a file of their own.
constexpr std::array serbian_files{":/translations/qt_words_sr.qm", ":/translations/vantrel_sr.qm"};
constexpr std::array english_files{":/translations/vantrel_en.qm"};

// The translator of `file`, loaded once and kept by the application.
QTranslator* translator(const char* file)
{
    QCoreApplication* application = QCoreApplication::instance();
    const QString name = QString::fromLatin1(file);
    if (auto* loaded = application->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly))
        return loaded;
    auto* loaded = new QTranslator(application);
    loaded->setObjectName(name);
    if (!loaded->load(name))
        qWarning("vantrel: no translation %s", file);
    return loaded;
}

// A child of the widget whose texts it keeps: Qt passes a change of language on
// from a widget to its children, after the widget's own changeEvent.
class Tlanguage_follower : public QObject {
public:
    Tlanguage_follower(QWidget* widget, std::function<void()> texts) : QObject(widget), texts_(std::move(texts)) {}

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::LanguageChange)
            return QObject::event(event);
        texts_();
        return true;
    }

private:
    std::function<void()> texts_;
};

}  // namespace

language current_language()
{
    return chosen;
}

std::optional<language> language_named(std::string_view name)
{
    if (name == "sr")
        return language::serbian;
    if (name == "en")
        return language::english;
    return std::nullopt;
}

void set_language(language wanted)
{
    for (const char* file : serbian_files)
        QCoreApplication::removeTranslator(translator(file));
    for (const char* file : english_files)
        QCoreApplication::removeTranslator(translator(file));
    chosen = wanted;
    // Before the widgets hear of it: what they write anew takes the new locale.
    QLocale::setDefault(language_locale());
    if (wanted == language::serbian) {
        for (const char* file : serbian_files)
            QCoreApplication::installTranslator(translator(file));
    } else {
        for (const char* file : english_files)
            QCoreApplication::installTranslator(translator(file));
    }
    installed_in = QCoreApplication::instance();
    // Qt posts the change to every window; delivered here, every text is new on return.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

void install_language()
{
    if (installed_in != QCoreApplication::instance())
        set_language(chosen);
}

QLocale language_locale()
{
    return chosen == language::serbian ? QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia)
                                       : QLocale(QLocale::English, QLocale::UnitedStates);
}

void keep_translated(QWidget* widget, std::function<void()> texts)
{
    texts();
    on_language_change(widget, std::move(texts));
}

void on_language_change(QWidget* widget, std::function<void()> texts)
{
    new Tlanguage_follower(widget, std::move(texts));
}

}  // namespace vantrel
