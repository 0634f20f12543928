#pragma once
// Icons and type names for the open dialog's list, from the entry's name and
// kind alone. Qt's own provider reads a file's first bytes to tell its type,
// opening every file of a folder the user merely enters: seconds on a folder of
// 100,000 files, and a FIFO or a device opened behind the user's back.

#include <QAbstractFileIconProvider>
#include <QMimeDatabase>

namespace vantrel {

class Tname_icon_provider : public QAbstractFileIconProvider {
public:
    Tname_icon_provider();

    QIcon icon(IconType type) const override;
    // A folder's or a file's icon by its kind (from the folder listing, never opening it).
    QIcon icon(const QFileInfo& info) const override;
    // "Folder", or the type the name's extension gives ("Plain text document"),
    // or a plain "File" when the name says nothing.
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase types_;
    QIcon folder_;
    QIcon file_;
};

}  // namespace vantrel
