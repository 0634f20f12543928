/*
 * Holds what a find looks for as a variant: a byte pattern, an uncompiled expression text, or a
 * shared compiled expression. find and find_every route to the core search that matches. The
 * constructor picks the pattern or the text by the request's kind. compile must run before an
 * expression is searched, or search_for throws program_error.
 */
#include "ui/find/find_target.h"

#include <utility>

#include "core/errors.h"
#include "core/expression_search.h"

namespace vantrel {
namespace {

using compiled_expression = std::shared_ptr<const byte_expression>;

// `search` of the pattern or the compiled expression `sought` holds.
template <class Sought, class Search>
auto search_for(const Sought& sought, Search&& search)
{
    // The return type is deduced from both returns, so the pattern search and the expression
    // search must yield the same type.
    if (const auto* pattern = std::get_if<byte_pattern>(&sought))
        return search(*pattern);
    if (const auto* expression = std::get_if<compiled_expression>(&sought))
        return search(**expression);
    throw program_error("A find's expression was searched before it was compiled");
}

}  // namespace

find_target::find_target(const find_request& request)
    : sought_(request.kind == find_kind::expression
                  ? decltype(sought_)(expression_text{expression_text_of(request), request.match_case})
                  : decltype(sought_)(pattern_of(request)))
{}

void find_target::compile()
{
    // Replaces the text with the compiled form; a later call finds no expression_text and changes
    // nothing.
    if (const auto* source = std::get_if<expression_text>(&sought_))
        sought_ = std::make_shared<const byte_expression>(source->text, source->match_case);
}

search_result find_target::find(const search_request& request, std::stop_token stop, const job_progress& progress) const
{
    return search_for(sought_, [&](const auto& target) { return find_in_file(target, request, stop, progress); });
}

find_all_result find_target::find_every(const find_all_request& request, std::stop_token stop,
                                        const job_progress& progress, const match_batch& batch) const
{
    return search_for(sought_, [&](const auto& target) { return find_all(target, request, stop, progress, batch); });
}

}  // namespace vantrel
