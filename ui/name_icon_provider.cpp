#include "ui/name_icon_provider.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

namespace vantrel {

Tname_icon_provider::Tname_icon_provider()
    : folder_(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
      file_(QApplication::style()->standardIcon(QStyle::SP_FileIcon))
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
        return QApplication::translate("QFileDialog", "Folder");
    // MatchExtension looks at the name only; the default match would read the file.
    const QMimeType mime = types_.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    if (mime.isDefault())
        return QApplication::translate("QFileDialog", "File");
    return mime.comment();
}

}  // namespace vantrel
