/*
 * Serves Qt's own user-visible texts in Serbian from a fixed table compiled into the program,
 * through a translator installed on the application. Qt asks each installed translator with the
 * asking class as context and the English source text. This one walks the table comparing both
 * strings exactly, and answers with the Serbian text or with an empty string, so that Qt keeps its
 * English. install_qt_words makes the translator once, as a named child of qApp, which owns it.
 */
#include "ui/window/qt_words.h"

#include <QApplication>
#include <QTranslator>
#include <array>
#include <cstring>

namespace vantrel {
namespace {

// One entry: the context and source are matched byte for byte against what Qt asks, and the third
// string is the answer.
struct qt_word {
    const char* context;  // Qt's class that asks
    const char* source;   // its English text, exactly as Qt asks for it
    const char* serbian;
};

// Qt's platform words (QPlatformTheme: OK, Cancel, ...) are not here: the error
// box keeps its OK button; the open dialog's buttons get theirs by name.
constexpr auto words = std::to_array<qt_word>({
    {"QFileDialog", "Open", "Otvori"},
    {"QFileDialog", "Look in:", "Folder:"},
    {"QFileDialog", "File &name:", "&Ime fajla:"},
    {"QFileDialog", "Files of type:", "Vrsta fajlova:"},
    {"QFileDialog", "&Open", "&Otvori"},
    {"QFileDialog", "All Files (*)", "Svi fajlovi (*)"},
    {"QFileDialog", "Back", "Nazad"},
    {"QFileDialog", "Go back", "Nazad u prethodni folder"},
    {"QFileDialog", "Forward", "Napred"},
    {"QFileDialog", "Go forward", "Napred u sledeci folder"},
    {"QFileDialog", "Parent Directory", "Folder iznad"},
    {"QFileDialog", "Go to the parent directory", "U folder iznad"},
    {"QFileDialog", "Create New Folder", "Novi folder"},
    {"QFileDialog", "Create a New Folder", "Napravi novi folder"},
    {"QFileDialog", "List View", "Spisak"},
    {"QFileDialog", "Change to list view mode", "Prikaz kao spisak"},
    {"QFileDialog", "Detail View", "Detalji"},
    {"QFileDialog", "Change to detail view mode", "Prikaz sa detaljima"},
    {"QFileDialog", "Sidebar", "Mesta"},
    {"QFileDialog", "List of places and bookmarks", "Spisak mesta i obelezivaca"},
    {"QFileDialog", "Files", "Fajlovi"},
    {"QFileDialog", "&Rename", "&Preimenuj"},
    {"QFileDialog", "&Delete", "&Obrisi"},
    {"QFileDialog", "Show &hidden files", "Prikazi &skrivene fajlove"},
    {"QFileDialog", "&New Folder", "&Novi folder"},
    {"QFileDialog", "Folder", "Folder"},
    {"QFileDialog", "File", "Fajl"},
    {"QFileSystemModel", "Computer", "Racunar"},
    {"QFileSystemModel", "Name", "Ime"},
    {"QFileSystemModel", "Size", "Velicina"},
    {"QFileSystemModel", "Type", "Vrsta"},
    {"QFileSystemModel", "Date Modified", "Izmenjen"},
    {"QAbstractFileIconProvider", "Drive", "Disk"},
    {"QAbstractFileIconProvider", "Folder", "Folder"},
    {"QAbstractFileIconProvider", "File", "Fajl"},
    {"QLineEdit", "&Undo", "&Ponisti"},
    {"QLineEdit", "&Redo", "&Vrati"},
    {"QLineEdit", "Cu&t", "Ise&ci"},
    {"QLineEdit", "&Copy", "&Kopiraj"},
    {"QLineEdit", "&Paste", "&Nalepi"},
    {"QLineEdit", "Delete", "Obrisi"},
    {"QLineEdit", "Select All", "Izaberi sve"},
});

// A translator from the table above, with no file to load: the program installs
// nothing beside itself.
class Tqt_words : public QTranslator {
public:
    using QTranslator::QTranslator;

    // A linear search of the table; the disambiguation and plural count are ignored, so a given
    // context and source always get the same answer.
    QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override
    {
        // Qt may ask with no context or no source, and strcmp on a null pointer is undefined, so
        // such a request gets no text.
        if (context == nullptr || source == nullptr)
            return {};
        // The first entry whose context and source both match gives the answer.
        for (const qt_word& word : words) {
            if (std::strcmp(word.context, context) == 0 && std::strcmp(word.source, source) == 0)
                return QString::fromLatin1(word.serbian);
        }
        // A null QString means this translator has no text, and Qt falls back to its own.
        return {};
    }

    // A QTranslator with no loaded file reports itself empty; this one has texts even so.
    bool isEmpty() const override { return false; }
};

}  // namespace

void install_qt_words()
{
    // The object name marks the one installed translator, so that a later call finds it and does
    // nothing.
    const QString name = QStringLiteral("vantrel_qt_words");
    // Only direct children of qApp are searched, and the translator is made with qApp as its
    // parent, so it is found there.
    if (qApp->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    // qApp owns the translator, which lives until the application goes.
    auto* translator = new Tqt_words(qApp);
    translator->setObjectName(name);
    QCoreApplication::installTranslator(translator);
}

}  // namespace vantrel
