/*
 * Converts file names between the system's bytes and the text the user reads, using Qt's file-name
 * codec in both directions.
 */
#include "ui/base/file_names.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "core/errors.h"

namespace vantrel {

QString shown_name(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

QString shown_file_name(const std::string& name)
{
    return QFileInfo(shown_name(name)).fileName();
}

std::string name_bytes(const QString& name)
{
    if (name.contains(QChar::ReplacementCharacter))
        throw io_error::of(io_code::invalid_filename);
    const QByteArray bytes = QFile::encodeName(name);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::string local_file_bytes(const QUrl& url)
{
    // The fully encoded path keeps non-UTF-8 bytes as %XX escapes, and Latin-1 turns those ASCII
    // characters into bytes one for one before they are decoded.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

}  // namespace vantrel
