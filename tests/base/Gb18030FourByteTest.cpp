#include "base/Gb18030FourByte.h"
#include "base/Cp936Text.h"
#include "base/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const Gb18030Code& code) {
    return std::string(code.begin(), code.end());
}

struct FourByteCase {
    char32_t character;
    const char* code;
};

// The ends of the code space, a run boundary, the one character out of order, and the planes above.
const FourByteCase fourByteCases[] = {
    {0x0080, "\x81\x30\x81\x30"},   {0x00A5, "\x81\x30\x84\x36"},  {0xE7C7, "\x81\x35\xf4\x37"},
    {0xFFFF, "\x84\x31\xa4\x39"},   {0x10000, "\x90\x30\x81\x30"}, {0x1F600, "\x94\x39\xfc\x36"},
    {0x10FFFF, "\xe3\x32\x9a\x35"},
};

TEST(Gb18030FourByte, MapsEachCaseBothWays) {
    for (const auto& c : fourByteCases) {
        Gb18030Code code{};
        ASSERT_TRUE(Gb18030FourByteCode(c.character, code)) << std::hex << c.character;
        EXPECT_EQ(Text(code), c.code) << std::hex << c.character;
        char32_t character = 0;
        ASSERT_TRUE(Gb18030FourByteCharacter(code, character)) << std::hex << c.character;
        EXPECT_EQ(character, c.character);
    }
}

TEST(Gb18030FourByte, CharactersWithShorterCodesAndCodesOfNothingAreRefused) {
    Gb18030Code code{};
    EXPECT_FALSE(Gb18030FourByteCode(U'A', code));
    EXPECT_FALSE(Gb18030FourByteCode(0x6E29, code)); // 温, two bytes in code page 936
    EXPECT_FALSE(Gb18030FourByteCode(0x110000, code));
    char32_t character = 0;
    EXPECT_FALSE(Gb18030FourByteCharacter({0x84, 0x31, 0xa5, 0x30}, character)); // past the plane's end
    EXPECT_FALSE(Gb18030FourByteCharacter({0xe3, 0x32, 0x9a, 0x36}, character)); // past U+10FFFF
    EXPECT_FALSE(Gb18030FourByteCharacter({0x81, 0x40, 0x81, 0x30}, character)); // not a four-byte form
}

#ifndef _WIN32
// The table agrees with the C library's converter for every character of the Basic Multilingual Plane.
TEST(Gb18030FourByte, AgreesWithTheLibraryConverter) {
    for (char32_t c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::string utf8 = c < 0x800 ? std::string{char(0xC0 | c >> 6), char(0x80 | (c & 0x3F))}
                                           : std::string{char(0xE0 | c >> 12), char(0x80 | ((c >> 6) & 0x3F)),
                                                         char(0x80 | (c & 0x3F))};
        Gb18030Code code{};
        const bool fourBytes = Gb18030FourByteCode(c, code);
        std::string converted;
        try {
            converted = Utf8ToCp936(utf8);
        } catch (const EConvertError&) {
            // A few private-use characters have no code in the library's converter.
            ASSERT_FALSE(fourBytes) << std::hex << c;
            continue;
        }
        char32_t decoded = 0;
        if (fourBytes) {
            ASSERT_EQ(Text(code), converted) << std::hex << c;
            ASSERT_TRUE(Gb18030FourByteCharacter(code, decoded) && decoded == c) << std::hex << c;
        } else
            ASSERT_LT(converted.size(), 4u) << std::hex << c;
    }
}
#endif

} // namespace
