#include "base/Cp936Text.h"

#include "base/Exception.h"
#include "base/Gb18030FourByte.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>

// Windows converts code page 936 itself; the four-byte codes of the characters that code page 936
// lacks come from Gb18030FourByte, since not every Windows (nor Wine) knows GB18030 as code page
// 54936. Texts are converted a character at a time: the files are small, and an error must name
// its byte.

namespace {

constexpr UINT Cp936 = 936;

[[noreturn]] void ThrowInvalid(const char* inputName, std::size_t offset) {
    throw EConvertError(std::string("The text is not valid ") + inputName + " at byte " +
                        std::to_string(offset));
}

// UTF-16 of one character (one or two units), or 0 units when it is none.
int ToUtf16(UINT codePage, const char* bytes, std::size_t length, wchar_t (&units)[2]) {
    return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(length), units, 2);
}

char32_t CharacterOf(const wchar_t (&units)[2], int count) {
    if (count == 2)
        return 0x10000 + ((char32_t(units[0]) - 0xD800) << 10) + (char32_t(units[1]) - 0xDC00);
    return units[0];
}

int UnitsOf(char32_t character, wchar_t (&units)[2]) {
    if (character < 0x10000) {
        units[0] = static_cast<wchar_t>(character);
        return 1;
    }
    character -= 0x10000;
    units[0] = static_cast<wchar_t>(0xD800 + (character >> 10));
    units[1] = static_cast<wchar_t>(0xDC00 + (character & 0x3FF));
    return 2;
}

// The length of the UTF-8 sequence that lead starts (0 for a byte that starts none).
std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

void AppendUtf8(std::string& text, const wchar_t (&units)[2], int count) {
    char bytes[4];
    const int length = WideCharToMultiByte(CP_UTF8, 0, units, count, bytes, sizeof bytes, nullptr, nullptr);
    text.append(bytes, static_cast<std::size_t>(length));
}

// Appends the character's code page 936 bytes, or its four-byte code; false when it has neither.
bool AppendCp936(std::string& text, const wchar_t (&units)[2], int count) {
    char bytes[4];
    BOOL substituted = FALSE;
    const int length = WideCharToMultiByte(Cp936, WC_NO_BEST_FIT_CHARS, units, count, bytes, sizeof bytes,
                                           nullptr, &substituted);
    if (length > 0 && !substituted) {
        text.append(bytes, static_cast<std::size_t>(length));
        return true;
    }
    Gb18030Code code{};
    if (!Gb18030FourByteCode(CharacterOf(units, count), code))
        return false;
    text.append(code.begin(), code.end());
    return true;
}

bool IsFourByteCode(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    return at + 4 <= text.size() && byte(0) >= 0x81 && byte(1) >= 0x30 && byte(1) <= 0x39;
}

} // namespace

std::string Utf8ToCp936(const std::string& utf8) {
    std::string cp936;
    cp936.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(utf8[at]));
        if (length == 1) {
            cp936 += utf8[at++];
            continue;
        }
        wchar_t units[2];
        const int count =
            length == 0 || at + length > utf8.size() ? 0 : ToUtf16(CP_UTF8, &utf8[at], length, units);
        if (count == 0 || !AppendCp936(cp936, units, count))
            ThrowInvalid("UTF-8", at);
        at += length;
    }
    return cp936;
}

std::string Cp936ToUtf8(const std::string& cp936) {
    std::string utf8;
    utf8.reserve(cp936.size() * 3 / 2);
    for (std::size_t at = 0; at < cp936.size();) {
        const auto lead = static_cast<unsigned char>(cp936[at]);
        if (lead < 0x80) {
            utf8 += cp936[at++];
            continue;
        }
        wchar_t units[2];
        if (IsFourByteCode(cp936, at)) {
            Gb18030Code code{};
            std::copy_n(cp936.begin() + static_cast<std::ptrdiff_t>(at), 4, code.begin());
            char32_t character = 0;
            if (!Gb18030FourByteCharacter(code, character))
                ThrowInvalid("code page 936 text", at);
            AppendUtf8(utf8, units, UnitsOf(character, units));
            at += 4;
            continue;
        }
        // A lead byte with its trail byte; else a single byte that code page 936 gives a character.
        std::size_t length = 2;
        const bool pair = lead >= 0x81 && lead <= 0xFE && at + 2 <= cp936.size();
        int count = pair ? ToUtf16(Cp936, &cp936[at], 2, units) : 0;
        if (count == 0) {
            length = 1;
            count = ToUtf16(Cp936, &cp936[at], 1, units);
        }
        if (count == 0)
            ThrowInvalid("code page 936 text", at);
        AppendUtf8(utf8, units, count);
        at += length;
    }
    return utf8;
}
