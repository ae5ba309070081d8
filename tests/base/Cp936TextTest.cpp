/*
 * Checks conversion between UTF-8 and code page 936 in both directions. Each table case must
 * round-trip, and the single byte 0x80 stands for the euro sign. Bad input raises EConvertError,
 * whose message names the offending byte by its zero-based offset in the whole input.
 */
#include "base/Cp936Text.h"
#include "base/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both texts are plain C strings, so no case may hold a zero byte; zero bytes are tested apart.
struct EncodingCase {
    const char* utf8;
    const char* cp936;
};

// Code page 936 bytes of Chinese text; characters it cannot hold take their GB18030 four-byte form.
const EncodingCase encodingCases[] = {
    {"LineName", "LineName"},
    {"\xe6\xb8\xa9\xe5\xba\xa6\xe6\x9b\xb2\xe7\xba\xbf", "\xce\xc2\xb6\xc8\xc7\xfa\xcf\xdf"}, // 温度曲线
    {"\xc3\xa9", "\xa8\xa6"},                                                                 // é
    {"\xf0\x9f\x98\x80", "\x94\x39\xfc\x36"},                                                 // U+1F600
    {"a\r\nb ", "a\r\nb "},
    {"\xe2\x82\xac", "\x80"}, // the euro sign
    {"\xe6\xb8\xa9\xe2\x82\xac"
     "5\xe2\x82\xac",
     "\xce\xc2\x80"
     "5\x80"},                    // 温€5€
    {"\xe4\xba\x90", "\x81\x80"}, // 0x80 as the second byte of a character is no euro sign
};

TEST(Cp936Text, EncodesAndDecodesEachCase) {
    for (const auto& c : encodingCases) {
        EXPECT_EQ(Utf8ToCp936(c.utf8), c.cp936) << c.utf8;
        EXPECT_EQ(Cp936ToUtf8(c.cp936), c.utf8) << c.utf8;
    }
}

// GB18030's own two-byte euro code A2E3 is accepted when reading, though encoding the euro sign
// gives 0x80.
TEST(Cp936Text, ReadsGb18030sOwnEuroBytesToo) {
    EXPECT_EQ(Cp936ToUtf8("\xa2\xe3"), "\xe2\x82\xac");
}

// The euro sign takes its own path, yet offsets still count from the start of the input. In the
// first text 0xFF is at index 4; in the second, the euro sign's three UTF-8 bytes push it to index
// 5.
TEST(Cp936Text, ErrorsAfterAEuroSignNameTheirByteInTheWholeText) {
    try {
        Cp936ToUtf8("\x80"
                    "ab\x80\xff");
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_NE(error.Message().find("byte 4"), std::string::npos) << error.Message();
    }
    try {
        Utf8ToCp936("\xe2\x82\xac"
                    "ab\xff");
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_NE(error.Message().find("byte 5"), std::string::npos) << error.Message();
    }
}

// An embedded zero byte must pass through whole. Each repeat of 温 (three UTF-8 bytes, two in code
// page 936) plus x encodes to 3 bytes, so 5000 repeats give 15000.
TEST(Cp936Text, KeepsZeroBytesAndLongTexts) {
    const std::string withZero("a\0b", 3);
    EXPECT_EQ(Cp936ToUtf8(withZero), withZero);
    std::string longText;
    for (int i = 0; i < 5000; ++i)
        longText += "\xe6\xb8\xa9x";
    const std::string encoded = Utf8ToCp936(longText);
    EXPECT_EQ(encoded.size(), 5000u * 3);
    EXPECT_EQ(Cp936ToUtf8(encoded), longText);
}

// In "ab\xff" the invalid byte sits at index 2.
TEST(Cp936Text, InvalidInputRaisesNamingTheByte) {
    try {
        Cp936ToUtf8(std::string("ab\xff", 3));
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_NE(error.Message().find("byte 2"), std::string::npos) << error.Message();
    }
    EXPECT_THROW(Utf8ToCp936("ok\xc3"), EConvertError); // cut in the middle of a character
    EXPECT_THROW(Cp936ToUtf8("\xce"), EConvertError);
}

} // namespace
