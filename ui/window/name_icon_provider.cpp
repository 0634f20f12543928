#include "ui/window/name_icon_provider.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace vantrel {

Tname_icon_provider::Tname_icon_provider()
    : folder_(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
      file_(QApplication::style()->standardIcon(QStyle::SP_FileIcon)),
      folder_type_(QApplication::translate("QFileDialog", "Folder")),
      file_type_(QApplication::translate("QFileDialog", "File"))
{
    // Folders are not asked for custom icons either (that reads a .directory file).
    setOptions(DontUseCustomDirectoryIcons);
}

QIcon Tname_icon_provider::icon(IconType type) const
{
    return type == Folder || type == Drive || type == Computer || type == Trashcan || type == Network ? folder_ : file_;
}

QIcon Tname_icon_provider::icon(const QFileInfo& info) const
{
    return info.isDir() ? folder_ : file_;
}

QString Tname_icon_provider::type(const QFileInfo& info) const
{
    if (info.isDir())
        return folder_type_;
    const QString extension = info.suffix().toLower();
    if (extension.isEmpty())
        return file_type_;
    const QMutexLocker lock(&known_lock_);
    auto known = known_.constFind(extension);
    if (known == known_.constEnd()) {
        // MatchExtension looks at the name only; the default match would read the file.
        const QMimeType mime =
            types_.mimeTypeForFile(QStringLiteral("name.") + extension, QMimeDatabase::MatchExtension);
        known = known_.insert(extension, mime.isDefault() ? file_type_ : mime.comment());
    }
    return *known;
}

}  // namespace vantrel
