/*
 * TextExcerpt walks the text one UTF-8 character at a time. It copies each valid sequence whole,
 * writes each invalid byte as \xNN, and ends with an ellipsis once QuotedTextLimit characters are
 * out. QuotedText wraps that excerpt in single quotes.
 */
#include "base/QuotedText.h"

#include <cstdint>

namespace {

// The length of the valid UTF-8 sequence at the start of text, or 0 when it is none
// (overlong forms, surrogates and code points beyond U+10FFFF are invalid).
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    // C0 and C1 could only start overlong forms. The second byte is narrowed: E0 needs A0 or more
    // (no overlong), ED at most 9F (no surrogates), F0 at least 90 (no overlong), and F4 at most
    // 8F (nothing past U+10FFFF).
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

void AppendEscaped(std::string& quoted, std::uint8_t byte) {
    const char* const hex = "0123456789ABCDEF";
    quoted += "\\x";
    quoted += hex[byte >> 4];
    quoted += hex[byte & 0x0F];
}

} // namespace

std::string QuotedText(std::string_view text) {
    return "'" + TextExcerpt(text) + "'";
}

std::string TextExcerpt(std::string_view text) {
    std::string quoted;
    std::size_t characters = 0;
    while (!text.empty()) {
        // An escaped byte counts as one character. The check comes before reading, so a text of
        // exactly the limit gets no ellipsis.
        if (characters == QuotedTextLimit) {
            quoted += "\xE2\x80\xA6"; // …
            break;
        }
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0) {
            AppendEscaped(quoted, static_cast<std::uint8_t>(text[0]));
            text.remove_prefix(1);
        } else {
            quoted.append(text.substr(0, length));
            text.remove_prefix(length);
        }
        ++characters;
    }
    return quoted;
}
