#pragma once
// Icons and type names for the open dialog's list, from the entry's name and
// kind alone. Qt's own provider reads a file's first bytes to tell its type,
// opening every file of a folder the user merely enters: seconds on a folder of
// 100,000 files, and a FIFO or a device opened behind the user's back.

#include <QAbstractFileIconProvider>
#include <QHash>
#include <QMimeDatabase>
#include <QMimeType>
#include <QMutex>

namespace vantrel {

class Tname_icon_provider : public QAbstractFileIconProvider {
public:
    Tname_icon_provider();

    QIcon icon(IconType type) const override;
    // A folder's or a file's icon by its kind (from the folder listing, never opening it).
    QIcon icon(const QFileInfo& info) const override;
    // "Folder", or the type the name's last extension gives, or a plain "File"
    // when the name has none or says nothing; in the window's language. In
    // English the type is the type database's own description ("Plain text
    // document"); in Serbian a word for its kind ("Tekst", "Slika", "Arhiva"), the
    // database having none in Serbian without diacritics. Asked again by Qt's file
    // model when the language changes.
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase types_;
    QIcon folder_;
    QIcon file_;
    // The type of each extension met, lower case. The file model asks once for
    // every entry, on the window's thread, and the type database matches some of
    // its patterns by compiling a regular expression on each call: asked once an
    // extension, a folder of 100,000 "*.bin" files costs one lookup, not 100,000.
    mutable QMutex known_lock_;
    mutable QHash<QString, QMimeType> known_;
};

// The longest type name the list shows in the window's language, for its width.
[[nodiscard]] QString longest_type_name();

}  // namespace vantrel
