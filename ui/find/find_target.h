#pragma once
// What a find looks for, made ready to search: the byte pattern of a text or hex
// request, or the byte expression of an expression request. A pattern is made at
// once on the window's thread; an expression is compiled by the job that first
// searches for it (compiling a long repeat takes up to a second), and then kept,
// so that "Trazi dalje" does not compile it again.

#include <memory>
#include <stop_token>
#include <string>
#include <variant>

#include "core/byte_expression.h"
#include "core/byte_pattern.h"
#include "core/byte_search.h"
#include "core/find_all.h"
#include "core/long_job.h"
#include "ui/find/text_pattern.h"

namespace vantrel {

class find_target {
public:
    // What `request` stands for. Throws input_error as pattern_of (of a text or
    // hex request) and expression_text_of (of an expression) do; an expression
    // the engine refuses is told by compile().
    explicit find_target(const find_request& request);

    // Compiles the expression, unless the target is a pattern or was compiled
    // already. Runs on a job's thread: it can take a second and cannot be stopped.
    // Throws expression_error for an expression the engine refuses, its message
    // saying why and where.
    void compile();

    // The searches of core/byte_search.h and core/find_all.h for the target, once
    // compiled.
    [[nodiscard]] search_result find(const search_request& request, std::stop_token stop,
                                     const job_progress& progress) const;
    [[nodiscard]] find_all_result find_every(const find_all_request& request, std::stop_token stop,
                                             const job_progress& progress, const match_batch& batch) const;

private:
    // An expression's text (the engine's bytes) and case rule until compiled.
    struct expression_text {
        std::string text;
        bool match_case;
    };
    // Shared: the copies a job and its part hold search with the one compiled
    // expression, as several threads may.
    std::variant<byte_pattern, expression_text, std::shared_ptr<const byte_expression>> sought_;
};

}  // namespace vantrel
