/*
 * Decides whether a scan that found nothing should start again from the other end, and asks the
 * user only when part of the span was not searched.
 */
#include "ui/base/other_end.h"

#include <QString>

#include "ui/base/error_box.h"

namespace vantrel {
namespace {

// This is the yes/no question for what was sought, worded for the end the scan ran into.
QString question(sought what, bool forward)
{
    switch (what) {
    case sought::match:
        return forward ? QStringLiteral("Nije nadjeno do kraja fajla. Traziti od pocetka?")
                       : QStringLiteral("Nije nadjeno do pocetka fajla. Traziti od kraja?");
    case sought::match_in_selection:
        return forward ? QStringLiteral("Nije nadjeno do kraja izabranog. Traziti od pocetka izabranog?")
                       : QStringLiteral("Nije nadjeno do pocetka izabranog. Traziti od kraja izabranog?");
    case sought::difference:
        return forward ? QStringLiteral("Nema vise razlika do kraja fajla. Traziti od pocetka?")
                       : QStringLiteral("Nema vise razlika do pocetka fajla. Traziti od kraja?");
    }
    return {};
}

}  // namespace

other_end ask_other_end(sought what, search_direction direction, std::int64_t start, const byte_range& span,
                        bool wrapped)
{
    const bool forward = direction == search_direction::forward;
    // The whole span was already covered when a forward scan began at or before span.first, or a
    // backward one at or after span.last(): with span 100..199, a forward scan from 100 needs no
    // second pass.
    const bool from_end = forward ? start <= span.first : start >= span.last();
    if (wrapped || from_end)
        return other_end::searched_all;
    return question_box()(question(what, forward)) ? other_end::go_on : other_end::stay;
}

}  // namespace vantrel
