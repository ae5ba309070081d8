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
#include <cstdint>
#include <iterator>

// Windows converts code page 936 itself; the four-byte codes of the characters that code page 936
// lacks come from Gb18030FourByte, since not every Windows (nor Wine) knows GB18030 as code page
// 54936, and the few two-byte codes where the two differ from the table below. Texts are converted a
// character at a time: the files are small, and an error must name its byte.

namespace {

constexpr UINT Cp936 = 936;

struct TwoByteCode {
    std::uint16_t code;
    char32_t character;
};

// The two-byte codes that GB18030 gives a character where Windows' code page 936 has a private-use
// one or none: GB18030's reading holds, so that a file reads the same on every system. By code.
// clang-format off
constexpr TwoByteCode gb18030TwoByteCodes[] = {
    {0xA2E3, 0x20AC}, {0xA6D9, 0xFE10}, {0xA6DA, 0xFE12}, {0xA6DB, 0xFE11}, {0xA6DC, 0xFE13},
    {0xA6DD, 0xFE14}, {0xA6DE, 0xFE15}, {0xA6DF, 0xFE16}, {0xA6EC, 0xFE17}, {0xA6ED, 0xFE18},
    {0xA6F3, 0xFE19}, {0xA8BC, 0x1E3F}, {0xA8BF, 0x01F9}, {0xA989, 0x303E}, {0xA98A, 0x2FF0},
    {0xA98B, 0x2FF1}, {0xA98C, 0x2FF2}, {0xA98D, 0x2FF3}, {0xA98E, 0x2FF4}, {0xA98F, 0x2FF5},
    {0xA990, 0x2FF6}, {0xA991, 0x2FF7}, {0xA992, 0x2FF8}, {0xA993, 0x2FF9}, {0xA994, 0x2FFA},
    {0xA995, 0x2FFB}, {0xFE50, 0x2E81}, {0xFE51, 0x20087}, {0xFE52, 0x20089}, {0xFE53, 0x200CC},
    {0xFE54, 0x2E84}, {0xFE55, 0x3473}, {0xFE56, 0x3447}, {0xFE57, 0x2E88}, {0xFE58, 0x2E8B},
    {0xFE59, 0x9FB4}, {0xFE5A, 0x359E}, {0xFE5B, 0x361A}, {0xFE5C, 0x360E}, {0xFE5D, 0x2E8C},
    {0xFE5E, 0x2E97}, {0xFE5F, 0x396E}, {0xFE60, 0x3918}, {0xFE61, 0x9FB5}, {0xFE62, 0x39CF},
    {0xFE63, 0x39DF}, {0xFE64, 0x3A73}, {0xFE65, 0x39D0}, {0xFE66, 0x9FB6}, {0xFE67, 0x9FB7},
    {0xFE68, 0x3B4E}, {0xFE69, 0x3C6E}, {0xFE6A, 0x3CE0}, {0xFE6B, 0x2EA7}, {0xFE6C, 0x215D7},
    {0xFE6D, 0x9FB8}, {0xFE6E, 0x2EAA}, {0xFE6F, 0x4056}, {0xFE70, 0x415F}, {0xFE71, 0x2EAE},
    {0xFE72, 0x4337}, {0xFE73, 0x2EB3}, {0xFE74, 0x2EB6}, {0xFE75, 0x2EB7}, {0xFE76, 0x2298F},
    {0xFE77, 0x43B1}, {0xFE78, 0x43AC}, {0xFE79, 0x2EBB}, {0xFE7A, 0x43DD}, {0xFE7B, 0x44D6},
    {0xFE7C, 0x4661}, {0xFE7D, 0x464C}, {0xFE7E, 0x9FB9}, {0xFE80, 0x4723}, {0xFE81, 0x4729},
    {0xFE82, 0x477C}, {0xFE83, 0x478D}, {0xFE84, 0x2ECA}, {0xFE85, 0x4947}, {0xFE86, 0x497A},
    {0xFE87, 0x497D}, {0xFE88, 0x4982}, {0xFE89, 0x4983}, {0xFE8A, 0x4985}, {0xFE8B, 0x4986},
    {0xFE8C, 0x499F}, {0xFE8D, 0x499B}, {0xFE8E, 0x49B7}, {0xFE8F, 0x49B6}, {0xFE90, 0x9FBA},
    {0xFE91, 0x241FE}, {0xFE92, 0x4CA3}, {0xFE93, 0x4C9F}, {0xFE94, 0x4CA0}, {0xFE95, 0x4CA1},
    {0xFE96, 0x4C77}, {0xFE97, 0x4CA2}, {0xFE98, 0x4D13}, {0xFE99, 0x4D14}, {0xFE9A, 0x4D15},
    {0xFE9B, 0x4D16}, {0xFE9C, 0x4D17}, {0xFE9D, 0x4D18}, {0xFE9E, 0x4D19}, {0xFE9F, 0x4DAE},
    {0xFEA0, 0x9FBB},
};
// clang-format on

const TwoByteCode* Gb18030TwoByteCodeOf(std::uint16_t code) {
    const auto* found =
        std::lower_bound(std::begin(gb18030TwoByteCodes), std::end(gb18030TwoByteCodes), code,
                         [](const TwoByteCode& entry, std::uint16_t c) { return entry.code < c; });
    return found != std::end(gb18030TwoByteCodes) && found->code == code ? found : nullptr;
}

const TwoByteCode* Gb18030TwoByteCodeFor(char32_t character) {
    for (const TwoByteCode& entry : gb18030TwoByteCodes)
        if (entry.character == character)
            return &entry;
    return nullptr;
}

std::uint16_t CodeOf(const char* bytes) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                      static_cast<unsigned char>(bytes[1]));
}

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
    // A code that GB18030 reads as another character is Windows' own and is not used.
    if (length > 0 && !substituted && !(length == 2 && Gb18030TwoByteCodeOf(CodeOf(bytes)))) {
        text.append(bytes, static_cast<std::size_t>(length));
        return true;
    }
    const char32_t character = CharacterOf(units, count);
    if (const TwoByteCode* entry = Gb18030TwoByteCodeFor(character)) {
        text += static_cast<char>(entry->code >> 8);
        text += static_cast<char>(entry->code & 0xFF);
        return true;
    }
    Gb18030Code code{};
    if (!Gb18030FourByteCode(character, code))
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
        if (const TwoByteCode* entry = pair ? Gb18030TwoByteCodeOf(CodeOf(&cp936[at])) : nullptr) {
            AppendUtf8(utf8, units, UnitsOf(entry->character, units));
            at += 2;
            continue;
        }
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
