/*
 * Answers the open dialog's file model with icons and type names worked out from entry names
 * alone. There are two fixed style icons, one for folders and one for files. The type comes from
 * the lower-cased last extension through the MIME database's extension match and is cached per
 * extension under a mutex. In English the database's own comment is shown; otherwise the type's
 * name, or its media part before "/", is looked up in a table of kinds whose words go through
 * translate. longest_type_name() gives the longest of these words, for the column's width.
 */
#include "ui/window/name_icon_provider.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>
#include <array>

#include "ui/base/language.h"

namespace vantrel {
namespace {

// The kinds of file the list names in Serbian, by their type's name: the whole
// name, or the kind of media before its "/".
enum class file_kind {
    text,
    image,
    audio,
    video,
    font,
    pdf,
    archive,
    program,
    disk_image,
};

struct typed_kind {
    const char* type;
    file_kind kind;
};
// The first entry matching either the whole name or the media part wins: "image/png" matches
// "image" by its media part, and "application/pdf" matches only as a whole name. A type matching
// no entry falls back to the plain file word.
constexpr auto kinds = std::to_array<typed_kind>({
    {"text", file_kind::text},
    {"application/json", file_kind::text},
    {"application/xml", file_kind::text},
    {"application/x-shellscript", file_kind::text},
    {"image", file_kind::image},
    {"audio", file_kind::audio},
    {"video", file_kind::video},
    {"font", file_kind::font},
    {"application/pdf", file_kind::pdf},
    {"application/zip", file_kind::archive},
    {"application/gzip", file_kind::archive},
    {"application/x-tar", file_kind::archive},
    {"application/x-compressed-tar", file_kind::archive},
    {"application/x-bzip2", file_kind::archive},
    {"application/x-bzip-compressed-tar", file_kind::archive},
    {"application/x-xz", file_kind::archive},
    {"application/x-xz-compressed-tar", file_kind::archive},
    {"application/zstd", file_kind::archive},
    {"application/x-7z-compressed", file_kind::archive},
    {"application/vnd.rar", file_kind::archive},
    {"application/vnd.debian.binary-package", file_kind::archive},
    {"application/x-executable", file_kind::program},
    {"application/x-sharedlib", file_kind::program},
    {"application/vnd.microsoft.portable-executable", file_kind::program},
    {"application/x-iso9660-image", file_kind::disk_image},
    {"application/x-raw-disk-image", file_kind::disk_image},
});

QString kind_word(file_kind kind)
{
    switch (kind) {
    case file_kind::text: return QApplication::translate("vantrel::Tname_icon_provider", "Tekst");
    case file_kind::image: return QApplication::translate("vantrel::Tname_icon_provider", "Slika");
    case file_kind::audio: return QApplication::translate("vantrel::Tname_icon_provider", "Zvuk");
    case file_kind::video: return QApplication::translate("vantrel::Tname_icon_provider", "Video");
    case file_kind::font: return QApplication::translate("vantrel::Tname_icon_provider", "Font");
    case file_kind::pdf: return QApplication::translate("vantrel::Tname_icon_provider", "PDF dokument");
    case file_kind::archive: return QApplication::translate("vantrel::Tname_icon_provider", "Arhiva");
    case file_kind::program: return QApplication::translate("vantrel::Tname_icon_provider", "Program");
    case file_kind::disk_image: return QApplication::translate("vantrel::Tname_icon_provider", "Slika diska");
    }
    // Reached only for a value outside the enumerators.
    return {};
}

// Qt's own words for a file and a folder: its translation holds them.
constexpr const char* qt_file_word = "File";
// Kept as Qt's exact source strings so that translate finds QFileDialog's own entries; with no
// translation, translate returns the English word unchanged.
constexpr const char* qt_folder_word = "Folder";

QString file_word()
{
    return QApplication::translate("QFileDialog", qt_file_word);
}

// The Serbian word for `mime`'s kind; a plain "Fajl" for any other.
QString serbian_type(const QMimeType& mime)
{
    const QString name = mime.name();
    // The text before the first "/", or the whole name when there is none.
    const QString media = name.section(u'/', 0, 0);
    for (const typed_kind& entry : kinds) {
        if (name == QLatin1String(entry.type) || media == QLatin1String(entry.type))
            return kind_word(entry.kind);
    }
    return file_word();
}

}  // namespace

// The two icons are fetched once, from the style in use at construction.
Tname_icon_provider::Tname_icon_provider()
    : folder_(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
      file_(QApplication::style()->standardIcon(QStyle::SP_FileIcon))
{
    // Folders are not asked for custom icons either (that reads a .directory file).
    setOptions(DontUseCustomDirectoryIcons);
}

QIcon Tname_icon_provider::icon(IconType type) const
{
    // Drives, the computer, the trash and the network all share the folder icon; every other type
    // gets the file icon.
    return type == Folder || type == Drive || type == Computer || type == Trashcan || type == Network ? folder_ : file_;
}

QIcon Tname_icon_provider::icon(const QFileInfo& info) const
{
    // Decided from the QFileInfo alone, without opening the entry.
    return info.isDir() ? folder_ : file_;
}

QString Tname_icon_provider::type(const QFileInfo& info) const
{
    if (info.isDir())
        return QApplication::translate("QFileDialog", qt_folder_word);
    // The suffix is what follows the last dot, so "a.tar.gz" gives "gz"; lower case lets "X.BIN"
    // and "y.bin" share one cache entry.
    const QString extension = info.suffix().toLower();
    if (extension.isEmpty())
        return file_word();
    QMimeType mime;
    {
        const QMutexLocker lock(&known_lock_);
        auto known = known_.constFind(extension);
        if (known == known_.constEnd()) {
            // MatchExtension looks at the name only; the default match would read the file.
            known = known_.insert(
                extension, types_.mimeTypeForFile(QStringLiteral("name.") + extension, QMimeDatabase::MatchExtension));
        }
        // The type is copied out while the lock is held, so the translation and the database
        // comment below run unlocked.
        mime = *known;
    }
    // The default type means the extension told the database nothing.
    if (mime.isDefault())
        return file_word();
    return current_language() == language::english ? mime.comment() : serbian_type(mime);
}

QString longest_type_name()
{
    // English shows the database's descriptions, so a fixed sample text stands in for them.
    if (current_language() == language::english)
        return QStringLiteral("plain text document");
    // Compares by character count, not pixels, and the strict ">" keeps the first of equal
    // lengths. With the source words, "PDF dokument" (12 characters) beats "Slika diska" (11).
    QString longest;
    for (const typed_kind& entry : kinds) {
        const QString word = kind_word(entry.kind);
        if (word.size() > longest.size())
            longest = word;
    }
    return longest;
}

}  // namespace vantrel
