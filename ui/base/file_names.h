#pragma once
// A file's name two ways: as the bytes the system takes (open(2)), and as the user
// reads it.

#include <QString>
#include <string>

class QUrl;

namespace vantrel {

// The name `name` (bytes, as the system names the file) as the user reads it:
// bytes that are not UTF-8 show as replacement characters.
[[nodiscard]] QString shown_name(const std::string& name);
// The same without its folder: "data.bin".
[[nodiscard]] QString shown_file_name(const std::string& name);

// The bytes of a name a dialog gave. Qt decodes file names that are not valid
// UTF-8 with U+FFFD in place of the bad bytes; such a name could only reach a
// different file, so it is refused ("Invalid filename").
[[nodiscard]] std::string name_bytes(const QString& name);

// A local file URL's path as the bytes it names: the percent-encoded bytes of a
// name that is not UTF-8 come through unchanged, which toLocalFile() would lose.
[[nodiscard]] std::string local_file_bytes(const QUrl& url);

}  // namespace vantrel
