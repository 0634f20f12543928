#pragma once
// A replaceable entry to a modal dialog or message box: the program calls it and
// the standard dialog runs; a test puts a function of its own in its place, to
// answer without a modal window and to see what it was asked.

#include <functional>
#include <utility>

namespace vantrel {

template <class Signature>
class Tseam;

template <class Result, class... Args>
class Tseam<Result(Args...)> {
public:
    using function = std::function<Result(Args...)>;

    explicit Tseam(function standard) : standard_(std::move(standard)) {}

    // Puts `replacement` in the standard dialog's place; an empty function brings
    // the standard one back. Returns what it replaced (empty: the standard).
    function replace(function replacement) { return std::exchange(replacement_, std::move(replacement)); }

    Result operator()(Args... args) const
    {
        return replacement_ ? replacement_(std::forward<Args>(args)...) : standard_(std::forward<Args>(args)...);
    }

private:
    function standard_;
    function replacement_;
};

}  // namespace vantrel
