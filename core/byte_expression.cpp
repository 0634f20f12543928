/*
 * Compiles a byte expression into a vectorscan streaming database and scans file bytes with it.
 * The constructor first vets the text itself, then asks the engine for the match widths and
 * refuses zero, unbounded or too-long ones. Only then does it compile with leftmost start-of-match
 * and probe once with a run of zeros. An expression_scanner copies the database pointer without
 * owning it, keeps its own scratch and stream, and is driven begin, then feed or feed_zeros, then
 * finish. Reports reach on_match as stream offsets and leave as file offsets from the origin given
 * to begin.
 */
#include "core/byte_expression.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <memory>
#include <utility>

#include <hs.h>

namespace vantrel {

namespace {

// The zeros feed_zeros scans, a piece at a time.
constexpr std::array<std::uint8_t, 64 * 1024> zeros{};

// Always throws program_error, naming the failed step and the engine's numeric error code.
[[noreturn]] void engine_failed(const char* what, hs_error_t error)
{
    throw program_error(std::string("The expression engine (vectorscan) failed to ") + what + " (error " +
                        std::to_string(error) + ")");
}

struct compile_error_free {
    void operator()(hs_compile_error_t* error) const { (void)hs_free_compile_error(error); }
};

struct info_free {
    void operator()(hs_expr_info_t* info) const { std::free(info); }
};

// The letters and digits the engine would take, after a backslash, as
// themselves: an escape the user meant as something else, never one that works.
bool is_meaningless_escape(char c)
{
    constexpr std::string_view meaningless = "ijmqyFIJMOTY89";
    return meaningless.find(c) != std::string_view::npos;
}

bool is_hex_digit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "at position N" of a message, N counted from 1.
std::string at_position(std::size_t index)
{
    return "at position " + std::to_string(index + 1);
}

// Refuses what the engine would read silently as something the user did not
// mean: a NUL (the engine reads the text up to it), an escape of a letter that
// means nothing (taken as the letter), `\x` without two hex digits (taken as
// fewer, or as a NUL). Quoted text (`\Q...\E`) and comments (`(?#...)`) are
// not looked into.
void check_escapes(std::string_view text)
{
    // Each pass looks at one char; the skips below move `at` onto the last char of what they pass
    // over, and the loop's ++at steps beyond it.
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\0')
            throw expression_error("Bad expression: a NUL character " + at_position(at) + " (write \\x00)", at);
        if (text.substr(at).starts_with("(?#")) {
            // A comment is passed whole up to its first ')', without nesting; with no ')' the scan
            // ends. For "(?#a)b", at goes from 0 to 4 and then 5 checks 'b'.
            at = std::min(text.find(')', at), text.size());
            continue;
        }
        // A backslash as the last char is left for the engine to report.
        if (text[at] != '\\' || at + 1 == text.size())
            continue;
        const char escaped = text[at + 1];
        if (escaped == 'Q') {
            // Lands on the backslash of `\E`; the ++at here and the loop's own step past both
            // chars. With no `\E`, at ends past the text and the loop stops.
            at = std::min(text.find("\\E", at + 2), text.size());
            ++at;
            continue;
        }
        if (escaped == 'x') {
            const std::string_view rest = text.substr(at + 2);
            // The braced form `\x{...}` passes unchecked here; its contents are the engine's to
            // judge.
            const bool braced = rest.starts_with('{');
            const bool two_digits = rest.size() >= 2 && is_hex_digit(rest[0]) && is_hex_digit(rest[1]);
            if (!braced && !two_digits) {
                // Quotes at most four chars of the escape, e.g. "\x4g" for `\x4g`, fewer at the
                // end of the text.
                const std::string escape(text.substr(at, std::min<std::size_t>(4, text.size() - at)));
                throw expression_error("Bad expression: \"" + escape + "\" " + at_position(at) +
                                           " is no byte: \\x takes two hex digits (\\x00 to \\xFF)",
                                       at);
            }
        } else if (is_meaningless_escape(escaped)) {
            throw expression_error("Bad expression: \"\\" + std::string(1, escaped) + "\" " + at_position(at) +
                                       " is no escape (write " + std::string(1, escaped) + " for the character)",
                                   at);
        }
        // Steps over the escaped char so that in `\\x` the second backslash is not read as
        // starting an escape of x.
        ++at;
    }
}

// The engine's message in our words: "at index N" becomes "at position N + 1"
// (which the error also carries), and a message about the engine's flags names
// what the user wrote instead.
[[noreturn]] void refuse(const hs_compile_error_t& error)
{
    std::string message = error.message;
    // "Unmatched parentheses at index 3." becomes "Unmatched parentheses at position 4" with
    // position 3.
    while (!message.empty() && message.back() == '.')
        message.pop_back();
    std::optional<std::size_t> position;
    constexpr std::string_view marker = "at index ";
    const std::size_t found = message.find(marker);
    if (found != std::string::npos) {
        const char* digits = message.data() + found + marker.size();
        std::size_t index = 0;
        // When no number follows the marker, the message stays as the engine wrote it and carries
        // no position.
        const auto [end, failure] = std::from_chars(digits, message.data() + message.size(), index);
        if (failure == std::errc{}) {
            position = index;
            // Replaces only the marker and its digits, keeping any text after them.
            message.replace(found, static_cast<std::size_t>(end - (message.data() + found)), at_position(index));
        }
    }
    throw expression_error("Bad expression: " + message, position);
}

// Reports of a scan, appended as file offsets to a list.
struct report_sink {
    std::int64_t origin;
    std::vector<byte_range>* reports;
};

// from and to count from the last stream reset; with leftmost start-of-match, from is the leftmost
// start. Origin 1000, from 5, to 9 gives {1005, 4}. Returning 0 lets the scan go on.
int on_match(unsigned int, unsigned long long from, unsigned long long to, unsigned int, void* context)
{
    const auto& sink = *static_cast<report_sink*>(context);
    sink.reports->push_back(
        byte_range{sink.origin + static_cast<std::int64_t>(from), static_cast<std::int64_t>(to - from)});
    return 0;
}

// Whether `expression` matches within a long run of zeros, away from its ends:
// the run holds the context of a scan before and after such a match.
bool matches_inside_zeros(const byte_expression& expression)
{
    const std::int64_t context = expression.scan_context();
    // For max_length 8: context 9, run 36, and only a match with first >= 9 and end <= 27 counts;
    // finish(false) adds no end-of-data reports, so a `$` match is not counted.
    const std::int64_t run = 4 * context;
    expression_scanner scanner(expression);
    std::vector<byte_range> reports;
    scanner.begin(0);
    scanner.feed_zeros(run, reports);
    scanner.finish(false, reports);
    return std::ranges::any_of(reports,
                               [&](const byte_range& r) { return r.first >= context && r.end() <= run - context; });
}

}  // namespace

byte_expression::byte_expression(std::string_view text, bool match_case) : text_(text), match_case_(match_case)
{
    if (text.empty())
        throw expression_error("Nothing to find: type an expression, e.g. \"MZ.{58}PE\\x00\\x00\"", std::nullopt);
    check_escapes(text);
    // DOTALL lets `.` take any byte, including a line end; SOM_LEFTMOST makes reports carry a
    // start.
    const unsigned flags = HS_FLAG_DOTALL | HS_FLAG_SOM_LEFTMOST | (match_case ? 0U : HS_FLAG_CASELESS);

    hs_expr_info_t* raw_info = nullptr;
    hs_compile_error_t* raw_error = nullptr;
    // Widths are checked from the expression's info before the costlier compile.
    if (hs_expression_info(text_.c_str(), flags, &raw_info, &raw_error) != HS_SUCCESS) {
        // The guard frees the engine's error as refuse's exception unwinds.
        const std::unique_ptr<hs_compile_error_t, compile_error_free> error(raw_error);
        refuse(*error);
    }
    const std::unique_ptr<hs_expr_info_t, info_free> info(raw_info);
    if (info->min_width == 0)
        throw expression_error("The expression can match no bytes at all (as \"a?\" or \"a{0,3}\" can): every match "
                               "must take at least one byte",
                               std::nullopt);
    if (info->max_width == UINT_MAX)
        throw expression_error("The expression has no longest match (a repeat without end: *, + or {n,}): give "
                               "each repeat a bound, e.g. {1,100}",
                               std::nullopt);
    if (info->max_width > max_expression_match)
        throw expression_error("Matches of the expression can be " + std::to_string(info->max_width) +
                                   " bytes long (at most " + std::to_string(max_expression_match) + ")",
                               std::nullopt);
    min_length_ = info->min_width;
    max_length_ = info->max_width;

    hs_database_t* database = nullptr;
    if (hs_compile(text_.c_str(), flags, HS_MODE_STREAM | HS_MODE_SOM_HORIZON_MEDIUM, nullptr, &database, &raw_error) !=
        HS_SUCCESS) {
        const std::unique_ptr<hs_compile_error_t, compile_error_free> error(raw_error);
        refuse(*error);
    }
    // Set before the probe because the probe builds a scanner from *this; a constructor that
    // throws runs no destructor, so the catch frees the database itself.
    database_ = database;
    try {
        matches_zeros_ = matches_inside_zeros(*this);
    } catch (...) {
        (void)hs_free_database(database_);
        throw;
    }
}

byte_expression::~byte_expression()
{
    if (database_ != nullptr)
        (void)hs_free_database(database_);
}

// The moved-from object keeps a null database, so its destructor frees nothing.
byte_expression::byte_expression(byte_expression&& other) noexcept
    : text_(std::move(other.text_)),
      match_case_(other.match_case_),
      min_length_(other.min_length_),
      max_length_(other.max_length_),
      matches_zeros_(other.matches_zeros_),
      database_(std::exchange(other.database_, nullptr))
{}

byte_expression& byte_expression::operator=(byte_expression&& other) noexcept
{
    if (this != &other) {
        // The database already held is freed before the other's is taken.
        if (database_ != nullptr)
            (void)hs_free_database(database_);
        text_ = std::move(other.text_);
        match_case_ = other.match_case_;
        min_length_ = other.min_length_;
        max_length_ = other.max_length_;
        matches_zeros_ = other.matches_zeros_;
        database_ = std::exchange(other.database_, nullptr);
    }
    return *this;
}

// The expression must outlive the scanner; a scratch space per scanner is what lets several
// threads share one expression.
expression_scanner::expression_scanner(const byte_expression& expression) : database_(expression.database_)
{
    hs_error_t error = hs_alloc_scratch(database_, &scratch_);
    if (error != HS_SUCCESS)
        engine_failed("make its scratch space", error);
    error = hs_open_stream(database_, 0, &stream_);
    if (error != HS_SUCCESS) {
        (void)hs_free_scratch(scratch_);
        engine_failed("open a stream", error);
    }
}

expression_scanner::~expression_scanner()
{
    (void)hs_close_stream(stream_, nullptr, nullptr, nullptr);
    (void)hs_free_scratch(scratch_);
}

void expression_scanner::begin(std::int64_t origin)
{
    origin_ = origin;
    // Resetting without a callback drops any end-of-data reports of the stretch before and
    // restarts offsets at 0.
    const hs_error_t error = hs_reset_stream(stream_, 0, nullptr, nullptr, nullptr);
    if (error != HS_SUCCESS)
        engine_failed("start a stream", error);
}

void expression_scanner::feed(std::span<const std::uint8_t> bytes, std::vector<byte_range>& reports)
{
    report_sink sink{origin_, &reports};
    // The engine takes at most 4 GiB - 1 bytes a call.
    constexpr std::size_t largest_call = std::size_t{1} << 30;
    for (std::size_t at = 0; at < bytes.size(); at += largest_call) {
        const std::span<const std::uint8_t> part = bytes.subspan(at, std::min(largest_call, bytes.size() - at));
        const hs_error_t error = hs_scan_stream(stream_, reinterpret_cast<const char*>(part.data()),
                                                static_cast<unsigned int>(part.size()), 0, scratch_, on_match, &sink);
        if (error != HS_SUCCESS)
            engine_failed("scan", error);
    }
}

void expression_scanner::feed_zeros(std::int64_t count, std::vector<byte_range>& reports)
{
    for (std::int64_t fed = 0; fed < count;) {
        // Pieces of at most 64 KiB from the shared zeros: a count of 150000 is fed as 65536, 65536
        // and 18928.
        const auto piece = static_cast<std::size_t>(std::min<std::int64_t>(count - fed, zeros.size()));
        feed(std::span(zeros).first(piece), reports);
        fed += static_cast<std::int64_t>(piece);
    }
}

void expression_scanner::finish(bool end_of_data, std::vector<byte_range>& reports)
{
    // The stream is left open; the next begin() resets it without reports.
    if (!end_of_data)
        return;
    report_sink sink{origin_, &reports};
    // A reset with the callback delivers the reports that need the end of the bytes, such as `$`,
    // and leaves the stream ready for begin().
    const hs_error_t error = hs_reset_stream(stream_, 0, scratch_, on_match, &sink);
    if (error != HS_SUCCESS)
        engine_failed("end a stream", error);
}

}  // namespace vantrel
