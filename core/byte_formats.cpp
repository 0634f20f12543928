#include "core/byte_formats.h"

#include <algorithm>
#include <array>

#include <openssl/evp.h>

#include "core/errors.h"

namespace vantrel {

namespace {

constexpr char upper_digits[] = "0123456789ABCDEF";
constexpr char lower_digits[] = "0123456789abcdef";

constexpr char32_t replacement = 0xFFFD;

// What a lead byte of UTF-8 allows: the length of its sequence and the range of
// its second byte, which is what rules out overlong forms, surrogates and values
// past U+10FFFF (Unicode's table of well-formed byte sequences). Length 0: no
// sequence starts with the byte.
struct utf8_lead {
    int length;
    std::uint8_t second_low;
    std::uint8_t second_high;
};

constexpr utf8_lead lead_of(std::uint8_t b)
{
    if (b >= 0xC2 && b <= 0xDF)
        return {2, 0x80, 0xBF};
    if (b == 0xE0)
        return {3, 0xA0, 0xBF};
    if (b == 0xED)
        return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF)
        return {3, 0x80, 0xBF};
    if (b == 0xF0)
        return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3)
        return {4, 0x80, 0xBF};
    if (b == 0xF4)
        return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

bool is_continuation(std::uint8_t b)
{
    return (b & 0xC0) == 0x80;
}

}  // namespace

void append_utf8(std::string& out, char32_t c)
{
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        c = replacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string hex_with_spaces(std::span<const std::uint8_t> bytes)
{
    if (bytes.empty())
        return {};
    std::string out(bytes.size() * 3 - 1, ' ');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[i * 3] = upper_digits[bytes[i] >> 4];
        out[i * 3 + 1] = upper_digits[bytes[i] & 0x0F];
    }
    return out;
}

std::string hex_joined(std::span<const std::uint8_t> bytes)
{
    std::string out(bytes.size() * 2, '0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out[i * 2] = upper_digits[bytes[i] >> 4];
        out[i * 2 + 1] = upper_digits[bytes[i] & 0x0F];
    }
    return out;
}

std::string c_array(std::span<const std::uint8_t> bytes)
{
    constexpr std::size_t per_line = 12;
    std::string out = "unsigned char data[" + std::to_string(bytes.size()) + "] = {\n";
    out.reserve(out.size() + bytes.size() * 6 + bytes.size() / per_line * 2 + 8);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out += i % per_line == 0 ? "  0x" : " 0x";
        out += lower_digits[bytes[i] >> 4];
        out += lower_digits[bytes[i] & 0x0F];
        if (i + 1 < bytes.size())
            out += (i + 1) % per_line == 0 ? ",\n" : ",";
    }
    out += bytes.empty() ? "};\n" : "\n};\n";
    return out;
}

std::string python_bytes(std::span<const std::uint8_t> bytes)
{
    const bool single = std::ranges::find(bytes, '\'') != bytes.end();
    const bool double_ = std::ranges::find(bytes, '"') != bytes.end();
    const char quote = single && !double_ ? '"' : '\'';
    std::string out = "b";
    out.reserve(bytes.size() * 4 + 3);
    out += quote;
    for (const std::uint8_t b : bytes) {
        if (b == quote || b == '\\') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (b == '\t') {
            out += "\\t";
        } else if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b < 0x20 || b >= 0x7F) {
            out += "\\x";
            out += lower_digits[b >> 4];
            out += lower_digits[b & 0x0F];
        } else {
            out += static_cast<char>(b);
        }
    }
    out += quote;
    return out;
}

std::string base64(std::span<const std::uint8_t> bytes)
{
    // OpenSSL encodes an int's worth at a time: whole groups of 3 bytes, so that
    // the pieces join without padding between them.
    constexpr std::size_t piece = 3 << 20;
    const std::size_t length = (bytes.size() + 2) / 3 * 4;
    std::string out(length + 1, '\0');  // and the NUL OpenSSL writes after each piece
    std::size_t written = 0;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        const std::size_t n = std::min(piece, bytes.size() - at);
        const int made = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written), bytes.data() + at,
                                         static_cast<int>(n));
        if (made < 0)
            throw program_error("The base64 encoder (OpenSSL) failed");
        written += static_cast<std::size_t>(made);
    }
    out.resize(written);
    return out;
}

std::string code_page_text(std::span<const std::uint8_t> bytes, std::span<const char32_t, 256> characters)
{
    std::array<std::string, 256> forms;
    for (std::size_t b = 0; b < forms.size(); ++b)
        append_utf8(forms[b], characters[b]);
    std::string out;
    out.reserve(bytes.size());
    for (const std::uint8_t b : bytes)
        out += forms[b];
    return out;
}

std::string utf8_text(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        if (bytes[i] < 0x80) {
            std::size_t run = i + 1;
            while (run < n && bytes[run] < 0x80)
                ++run;
            out.append(reinterpret_cast<const char*>(bytes.data() + i), run - i);
            i = run;
            continue;
        }
        const utf8_lead lead = lead_of(bytes[i]);
        // The maximal subpart: the lead and as many of the bytes after it as can
        // still begin a well-formed sequence.
        std::size_t end = i + 1;
        if (lead.length > 0 && end < n && bytes[end] >= lead.second_low && bytes[end] <= lead.second_high) {
            ++end;
            while (end < n && end - i < static_cast<std::size_t>(lead.length) && is_continuation(bytes[end]))
                ++end;
        }
        if (end - i == static_cast<std::size_t>(lead.length))
            out.append(reinterpret_cast<const char*>(bytes.data() + i), end - i);
        else
            append_utf8(out, replacement);
        i = end;
    }
    return out;
}

}  // namespace vantrel
