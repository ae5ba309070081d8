/*
 * Tests QuotedText and TextExcerpt. QuotedText puts text in single quotes and keeps valid UTF-8,
 * control characters included. It shows each byte that is not part of valid UTF-8 as \xHH and cuts
 * after 40 characters with an ellipsis. TextExcerpt gives the same text without the quotes.
 */
#include "base/QuotedText.h"

#include <gtest/gtest.h>

namespace {

TEST(QuotedTextTest, QuotesShortTextsWholeAndEscapesWhatIsNoUtf8Text) {
    const struct {
        const char* what;
        std::string text;
        std::string quoted;
    } cases[] = {
        {"plain", "abc", "'abc'"},
        {"empty", "", "''"},
        {"Chinese UTF-8", "温度", "'温度'"},
        {"code page 936 bytes", "\xC7\xFA\xCF\xDF", "'\\xC7\\xFA\\xCF\\xDF'"},
        {"control characters", "a\tb\r\n", "'a\tb\r\n'"},
        {"a lead byte cut off at the end", "a\xE6\xB8", "'a\\xE6\\xB8'"},
        {"an overlong form", "\xC0\xAF", "'\\xC0\\xAF'"},
        {"a surrogate", "\xED\xA0\x80", "'\\xED\\xA0\\x80'"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "'\\xF4\\x90\\x80\\x80'"},
        {"four-byte character", "\xF0\x9F\x94\xA5", "'\xF0\x9F\x94\xA5'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuotedText(c.text), c.quoted) << c.what;
}

TEST(QuotedTextTest, CutsAfterFortyCharactersWithAnEllipsis) {
    // Forty characters fit whole, and a forty-first causes the cut.
    EXPECT_EQ(QuotedText(std::string(40, 'x')), "'" + std::string(40, 'x') + "'");
    EXPECT_EQ(QuotedText(std::string(41, 'x')), "'" + std::string(40, 'x') + "\xE2\x80\xA6'");
    // Characters, not bytes, are counted, and a character is never cut in two.
    std::string chinese;
    for (int i = 0; i < 50; ++i)
        chinese += "温";
    // Each of these characters takes three bytes, so 40 characters are 120 bytes, and the cut
    // falls between characters.
    EXPECT_EQ(QuotedText(chinese), "'" + chinese.substr(0, 40 * 3) + "\xE2\x80\xA6'");
    // A huge text gives a short quote.
    EXPECT_LT(QuotedText(std::string(20 << 20, '\xFF')).size(), 200u);
}

TEST(QuotedTextTest, TheExcerptIsTheQuoteWithoutItsQuotes) {
    // "1", "=", the escaped byte and 37 'y' make 40 characters, so an escaped byte counts as one
    // character.
    EXPECT_EQ(TextExcerpt("1=\x80" + std::string(60, 'y')),
              "1=\\x80" + std::string(37, 'y') + "\xE2\x80\xA6");
}

} // namespace
