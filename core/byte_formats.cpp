#include "core/byte_formats.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include <openssl/evp.h>

#include "core/errors.h"

namespace vantrel {

namespace {

constexpr char upper_digits[] = "0123456789ABCDEF";
constexpr char lower_digits[] = "0123456789abcdef";

constexpr char32_t replacement = 0xFFFD;
constexpr std::string_view replacement_utf8 = "\xEF\xBF\xBD";

// The space `into` gives for a text of at most `most` bytes.
char* take_space(const text_space& into, std::size_t most)
{
    const std::span<char> space = into(most);
    if (space.size() < most)
        throw std::invalid_argument("text_space: less space than asked for");
    return space.data();
}

// The text a formatter writes into a text_space, as a std::string.
template <class Format>
std::string as_string(Format format)
{
    std::string out;
    const std::size_t length = format([&out](std::size_t most) {
        out.resize(most);
        return std::span<char>(out);
    });
    out.resize(length);
    return out;
}

// A table of one entry a byte value, made by `entry` at compile time.
template <class Entry, class Make>
constexpr std::array<Entry, 256> byte_table(Make entry)
{
    std::array<Entry, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b)
        table[b] = entry(static_cast<std::uint8_t>(b));
    return table;
}

// "DE  ": a byte's two capital digits and the space after them, padded to four
// chars so that a byte takes one store (the next byte's digits overwrite the
// fourth).
constexpr auto spaced_hex = byte_table<std::array<char, 4>>([](std::uint8_t b) -> std::array<char, 4> {
    return {upper_digits[b >> 4], upper_digits[b & 0x0F], ' ', ' '};
});

constexpr auto joined_hex = byte_table<std::array<char, 2>>([](std::uint8_t b) -> std::array<char, 2> {
    return {upper_digits[b >> 4], upper_digits[b & 0x0F]};
});

// "0xde, ": a byte of a C array, padded to eight chars so that it takes one store
// (what follows overwrites the last two).
constexpr auto c_array_bytes = byte_table<std::array<char, 8>>([](std::uint8_t b) -> std::array<char, 8> {
    return {'0', 'x', lower_digits[b >> 4], lower_digits[b & 0x0F], ',', ' ', ' ', ' '};
});

// The form of one byte in a text of at most four chars a byte, stored as four
// chars of which the first `length` count.
struct short_form {
    std::array<char, 4> text{};
    std::uint8_t length = 0;
};

using form_table = std::array<short_form, 256>;

// The UTF-8 form of `c`, or of U+FFFD when `c` is no Unicode scalar value.
constexpr short_form utf8_form(char32_t c)
{
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = replacement;
    const auto unit = [](char32_t bits) { return static_cast<char>(bits); };
    if (c < 0x80)
        return {{unit(c)}, 1};
    if (c < 0x800)
        return {{unit(0xC0 | (c >> 6)), unit(0x80 | (c & 0x3F))}, 2};
    if (c < 0x10000)
        return {{unit(0xE0 | (c >> 12)), unit(0x80 | ((c >> 6) & 0x3F)), unit(0x80 | (c & 0x3F))}, 3};
    return {{unit(0xF0 | (c >> 18)), unit(0x80 | ((c >> 12) & 0x3F)), unit(0x80 | ((c >> 6) & 0x3F)),
             unit(0x80 | (c & 0x3F))},
            4};
}

// Writes the form of each of `bytes` from `out`, one store of four chars each, so
// that the space must reach three chars past the text (as four chars a byte
// does). Returns the end of the text.
char* write_forms(std::span<const std::uint8_t> bytes, const form_table& forms, char* out)
{
    for (const std::uint8_t b : bytes) {
        std::memcpy(out, forms[b].text.data(), 4);
        out += forms[b].length;
    }
    return out;
}

// How a byte begins UTF-8. Its form when it stands alone: itself below 0x80,
// U+FFFD otherwise. For a lead byte, the length of its sequence and the range of
// its second byte, which is what rules out overlong forms, surrogates and values
// past U+10FFFF (Unicode's table of well-formed byte sequences): second_low to
// second_low + second_span. A byte that leads no sequence has a second_low no
// byte reaches, so that one test sends every byte without a well-begun sequence
// down the same path.
struct utf8_start {
    short_form alone;
    std::uint8_t length = 0;
    std::uint16_t second_low = 0x100;
    std::uint8_t second_span = 0;
};

constexpr utf8_start start_of(std::uint8_t b)
{
    const auto lead = [](std::uint8_t length, std::uint8_t low, std::uint8_t high) {
        return utf8_start{utf8_form(replacement), length, low, static_cast<std::uint8_t>(high - low)};
    };
    if (b < 0x80)
        return {utf8_form(b)};
    if (b >= 0xC2 && b <= 0xDF)
        return lead(2, 0x80, 0xBF);
    if (b == 0xE0)
        return lead(3, 0xA0, 0xBF);
    if (b == 0xED)
        return lead(3, 0x80, 0x9F);
    if (b >= 0xE1 && b <= 0xEF)
        return lead(3, 0x80, 0xBF);
    if (b == 0xF0)
        return lead(4, 0x90, 0xBF);
    if (b >= 0xF1 && b <= 0xF3)
        return lead(4, 0x80, 0xBF);
    if (b == 0xF4)
        return lead(4, 0x80, 0x8F);
    return {utf8_form(replacement)};
}

constexpr auto utf8_starts = byte_table<utf8_start>(start_of);

constexpr bool is_continuation(std::uint8_t b)
{
    return (b & 0xC0) == 0x80;
}

// Eight bytes from `at` hold nothing but ASCII.
bool ascii_block(const std::uint8_t* at)
{
    std::uint64_t block = 0;
    std::memcpy(&block, at, sizeof block);
    return (block & 0x8080808080808080) == 0;
}

}  // namespace

void append_utf8(std::string& out, char32_t c)
{
    const short_form form = utf8_form(c);
    out.append(form.text.data(), form.length);
}

std::size_t hex_with_spaces(std::span<const std::uint8_t> bytes, const text_space& into)
{
    const std::size_t length = bytes.empty() ? 0 : bytes.size() * 3 - 1;
    char* out = take_space(into, length);
    if (bytes.empty())
        return 0;
    const std::size_t last = bytes.size() - 1;
    // Each store reaches at most the first digit of the next byte.
    for (std::size_t i = 0; i < last; ++i)
        std::memcpy(out + i * 3, spaced_hex[bytes[i]].data(), 4);
    std::memcpy(out + last * 3, spaced_hex[bytes[last]].data(), 2);
    return length;
}

std::size_t hex_joined(std::span<const std::uint8_t> bytes, const text_space& into)
{
    const std::size_t length = bytes.size() * 2;
    char* out = take_space(into, length);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        std::memcpy(out + i * 2, joined_hex[bytes[i]].data(), 2);
    return length;
}

std::size_t c_array(std::span<const std::uint8_t> bytes, const text_space& into)
{
    constexpr std::size_t per_line = 12;
    const std::string head = "unsigned char data[" + std::to_string(bytes.size()) + "] = {\n";
    constexpr std::string_view tail = "\n};\n";
    if (bytes.empty()) {
        char* out = take_space(into, head.size() + 3);
        std::memcpy(out, head.data(), head.size());
        std::memcpy(out + head.size(), "};\n", 3);
        return head.size() + 3;
    }
    // Two spaces a line, "0xde, " a byte (the last of a line "0xde,\n"), less the
    // last byte's ", " and with the tail: two chars more than that.
    const std::size_t lines = (bytes.size() + per_line - 1) / per_line;
    const std::size_t length = head.size() + lines * 2 + bytes.size() * 6 + 2;
    char* const start = take_space(into, length);
    char* out = start;
    std::memcpy(out, head.data(), head.size());
    out += head.size();
    // Each store of eight chars reaches at most the next byte's, or the tail.
    for (std::size_t first = 0; first < bytes.size(); first += per_line) {
        *out++ = ' ';
        *out++ = ' ';
        for (const std::uint8_t b : bytes.subspan(first, std::min(per_line, bytes.size() - first))) {
            std::memcpy(out, c_array_bytes[b].data(), 8);
            out += 6;
        }
        out[-1] = '\n';
    }
    // The last byte's ",\n" gives way to the tail.
    out -= 2;
    std::memcpy(out, tail.data(), tail.size());
    return length;
}

std::size_t python_bytes(std::span<const std::uint8_t> bytes, const text_space& into)
{
    const bool single = std::ranges::find(bytes, '\'') != bytes.end();
    const bool double_ = single && std::ranges::find(bytes, '"') != bytes.end();
    const char quote = single && !double_ ? '"' : '\'';
    const form_table forms = byte_table<short_form>([quote](std::uint8_t b) -> short_form {
        const auto unit = [](int c) { return static_cast<char>(c); };
        if (b == quote || b == '\\')
            return {{'\\', unit(b)}, 2};
        if (b == '\t')
            return {{'\\', 't'}, 2};
        if (b == '\n')
            return {{'\\', 'n'}, 2};
        if (b == '\r')
            return {{'\\', 'r'}, 2};
        if (b < 0x20 || b >= 0x7F)
            return {{'\\', 'x', lower_digits[b >> 4], lower_digits[b & 0x0F]}, 4};
        return {{unit(b)}, 1};
    });
    // "b'", four chars a byte at most, and the closing quote.
    char* const start = take_space(into, bytes.size() * 4 + 3);
    char* out = start;
    *out++ = 'b';
    *out++ = quote;
    out = write_forms(bytes, forms, out);
    *out++ = quote;
    return static_cast<std::size_t>(out - start);
}

std::size_t base64(std::span<const std::uint8_t> bytes, const text_space& into)
{
    // OpenSSL encodes an int's worth at a time: whole groups of 3 bytes, so that
    // the pieces join without padding between them. It writes a NUL after each
    // piece, which the space has room for.
    constexpr std::size_t piece = 3 << 20;
    const std::size_t length = (bytes.size() + 2) / 3 * 4;
    auto* out = reinterpret_cast<unsigned char*>(take_space(into, length + 1));
    std::size_t written = 0;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::size_t n = std::min(piece, bytes.size() - at);
        const int made = EVP_EncodeBlock(out + written, bytes.data() + at, static_cast<int>(n));
        if (made < 0)
            throw program_error("The base64 encoder (OpenSSL) failed");
        written += static_cast<std::size_t>(made);
    }
    return written;
}

std::size_t code_page_text(std::span<const std::uint8_t> bytes, std::span<const char32_t, 256> characters,
                           const text_space& into)
{
    form_table forms;
    std::uint8_t longest = 1;
    for (std::size_t b = 0; b < forms.size(); ++b) {
        forms[b] = utf8_form(characters[b]);
        longest = std::max(longest, forms[b].length);
    }
    // A store of four chars from the last byte's form needs room for all four.
    char* const start = take_space(into, bytes.size() * longest + (4 - longest));
    return static_cast<std::size_t>(write_forms(bytes, forms, start) - start);
}

std::size_t utf8_text(std::span<const std::uint8_t> bytes, const text_space& into)
{
    // U+FFFD (three chars) a byte at most, and one char more for the store of four
    // chars that writes the last.
    char* const start = take_space(into, bytes.size() * 3 + 1);
    char* out = start;
    const std::uint8_t* in = bytes.data();
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    // Up to the last byte, which has no second byte to look at.
    while (i + 1 < n) {
        if (i + 8 <= n && ascii_block(in + i)) {
            std::memcpy(out, in + i, 8);
            out += 8;
            i += 8;
            continue;
        }
        const utf8_start& at = utf8_starts[in[i]];
        // ASCII, and every maximal subpart of one byte: on bytes of any kind the
        // one branch taken nearly always.
        if (static_cast<unsigned>(in[i + 1] - at.second_low) > at.second_span) {
            std::memcpy(out, at.alone.text.data(), 4);
            out += at.alone.length;
            ++i;
            continue;
        }
        // A lead and a second byte that fits it: the maximal subpart is as many of
        // the bytes after them as can still continue the sequence.
        std::size_t end = i + 2;
        while (end < n && end - i < at.length && is_continuation(in[end]))
            ++end;
        if (end - i == at.length) {
            std::memcpy(out, in + i, at.length);
            out += at.length;
        } else {
            std::memcpy(out, replacement_utf8.data(), replacement_utf8.size());
            out += replacement_utf8.size();
        }
        i = end;
    }
    if (i < n) {
        const short_form& last = utf8_starts[in[i]].alone;
        std::memcpy(out, last.text.data(), last.length);
        out += last.length;
    }
    return static_cast<std::size_t>(out - start);
}

std::string hex_with_spaces(std::span<const std::uint8_t> bytes)
{
    return as_string([bytes](const text_space& into) { return hex_with_spaces(bytes, into); });
}

std::string hex_joined(std::span<const std::uint8_t> bytes)
{
    return as_string([bytes](const text_space& into) { return hex_joined(bytes, into); });
}

std::string c_array(std::span<const std::uint8_t> bytes)
{
    return as_string([bytes](const text_space& into) { return c_array(bytes, into); });
}

std::string python_bytes(std::span<const std::uint8_t> bytes)
{
    return as_string([bytes](const text_space& into) { return python_bytes(bytes, into); });
}

std::string base64(std::span<const std::uint8_t> bytes)
{
    return as_string([bytes](const text_space& into) { return base64(bytes, into); });
}

std::string code_page_text(std::span<const std::uint8_t> bytes, std::span<const char32_t, 256> characters)
{
    return as_string([bytes, characters](const text_space& into) { return code_page_text(bytes, characters, into); });
}

std::string utf8_text(std::span<const std::uint8_t> bytes)
{
    return as_string([bytes](const text_space& into) { return utf8_text(bytes, into); });
}

}  // namespace vantrel
