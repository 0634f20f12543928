#include "ui/base/counted_bytes.h"

#include <QCoreApplication>

namespace vantrel {

QString bytes_text(std::int64_t count)
{
    // Qt picks the noun's form by an int. A count past an int's range stands in as
    // a number with its last two digits, the only ones either language's rule
    // reads (and never 1).
    const int form = count < 1'000'000 ? static_cast<int>(count) : static_cast<int>(count % 100 + 100);
    return QCoreApplication::translate("vantrel::counted_bytes", "%1 bajtova", nullptr, form).arg(count);
}

}  // namespace vantrel
