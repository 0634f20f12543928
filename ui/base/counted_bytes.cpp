#include "ui/base/counted_bytes.h"

namespace vantrel {

QString bytes_text(std::int64_t count)
{
    const std::int64_t last = count % 10;
    const std::int64_t last_two = count % 100;
    const char* noun = "bajtova";
    if (last == 1 && last_two != 11)
        noun = "bajt";
    else if (last >= 2 && last <= 4 && (last_two < 12 || last_two > 14))
        noun = "bajta";
    return QString::number(count) + u' ' + QString::fromLatin1(noun);
}

}  // namespace vantrel
