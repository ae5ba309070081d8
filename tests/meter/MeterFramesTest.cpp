/*
 * Checks the byte layout of the meter's poll and select frames, the XOR block check, the readers
 * that turn reply characters into integers and the formatters that turn typed text into
 * fixed-width data fields. Expected frames are spelled as byte lists through Bytes. The formatting
 * tests fix the decimal separator to a point before each test, because their inputs and outputs
 * are written with one.
 */
#include "meter/MeterFrames.h"

#include "base/Exception.h"
#include "base/FormatSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace MeterFrames;

namespace {

// Each int is cast to one byte; the tables only use values below 0x80.
Frame Bytes(std::initializer_list<int> values) {
    Frame frame;
    for (const int value : values)
        frame.push_back(static_cast<std::uint8_t>(value));
    return frame;
}

class MeterTextTest : public ::testing::Test {
protected:
    void SetUp() override { SetDecimalSeparator('.'); }
};

TEST(MeterFrameLayout, PollOfPv) {
    // A poll is EOT, two zero digits, the address digit twice, the two identifier characters and
    // ENQ; address 1 gives 30 30 31 31.
    EXPECT_EQ(BuildPollFrame(1, 'P', 'V'), Bytes({0x04, 0x30, 0x30, 0x31, 0x31, 0x50, 0x56, 0x05}));
}

TEST(MeterFrameLayout, AddressAndSegmentAreDigits) {
    EXPECT_EQ(BuildPollFrame(7, 'l', DigitFor(8)), Bytes({0x04, 0x30, 0x30, 0x37, 0x37, 0x6C, 0x38, 0x05}));
}

TEST(MeterFrameLayout, RunAndStopSelects) {
    // A select is EOT, the address, STX, identifier, segment digit, data, ETX and the check; for
    // "0001" the check is 23^33^30^30^30^31^03 = 12, and the last digit becoming 30 turns it into
    // 13.
    EXPECT_EQ(BuildSelectFrame(1, '#', '3', "0001"),
              Bytes({0x04, 0x30, 0x30, 0x31, 0x31, 0x02, 0x23, 0x33, 0x30, 0x30, 0x30, 0x31, 0x03, 0x12}));
    EXPECT_EQ(BuildSelectFrame(1, '#', '3', "0000"),
              Bytes({0x04, 0x30, 0x30, 0x31, 0x31, 0x02, 0x23, 0x33, 0x30, 0x30, 0x30, 0x30, 0x03, 0x13}));
}

TEST(MeterFrameLayout, FiveCharacterSelect) {
    // Check traced: 72^33=41, ^30=71, ^31=40, ^2E=6E, ^35=5B, ^30=6B, ^03=68.
    EXPECT_EQ(BuildSelectFrame(1, 'r', '3', "01.50"), Bytes({0x04, 0x30, 0x30, 0x31, 0x31, 0x02, 0x72, 0x33,
                                                             0x30, 0x31, 0x2E, 0x35, 0x30, 0x03, 0x68}));
}

TEST(MeterBlockCheck, CoversIdentifierDataAndEtxOnly) {
    const Frame frame = BuildSelectFrame(1, 'r', '3', "01.50");
    const std::size_t etx = frame.size() - 2;
    EXPECT_EQ(BlockCheck(frame, etx), 0x72 ^ 0x33 ^ 0x30 ^ 0x31 ^ 0x2E ^ 0x35 ^ 0x30 ^ 0x03);

    // EOT, the address and STX lie outside the check; every byte from index 6 to the ETX inside.
    for (std::size_t index = 0; index <= etx; ++index) {
        Frame changed = frame;
        // Flipping one bit of a byte always changes an XOR that includes it, so the result shows
        // which indices the check covers; index 6 is the identifier, just after STX.
        changed[index] ^= 0x40;
        SCOPED_TRACE(index);
        if (index < 6)
            EXPECT_EQ(BlockCheck(changed, etx), BlockCheck(frame, etx));
        else
            EXPECT_NE(BlockCheck(changed, etx), BlockCheck(frame, etx));
    }
    // Nothing after the ETX counts.
    Frame changedCheck = frame;
    // BlockCheck reads only up to the ETX index, so the check byte itself never counts.
    changedCheck.back() ^= 0xFF;
    EXPECT_EQ(BlockCheck(changedCheck, etx), BlockCheck(frame, etx));
}

TEST(MeterReaders, FourCharacters) {
    // A negative temperature stays negative; the point is skipped as in the other readers.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {" 250", 250},  {"0001", 1},   {"0000", 0},   {"9999", 9999}, {"  25", 25},
        {"-250", -250}, {" -25", -25}, {"+250", 250}, {"25.5", 255},
    };
    for (const auto& [characters, value] : cases)
        EXPECT_EQ(ReadFourCharacterValue(characters), value) << '"' << characters << '"';
}

TEST(MeterReaders, RateSkipsThePointAndTakesTheSign) {
    // The point is dropped rather than scaled, so " 1.50" and "01.50" both give 150.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"-0.01", -1}, {"99.99", 9999}, {" 1.50", 150}, {"01.50", 150}, {"00.00", 0}, {"12.34", 1234},
    };
    for (const auto& [characters, value] : cases)
        EXPECT_EQ(ReadRateValue(characters), value) << '"' << characters << '"';
}

TEST(MeterReaders, LevelAndTimeSkipThePointAndTakeTheSign) {
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {" 0250", 250}, {"250.0", 2500}, {"01200", 1200}, {"00000", 0}, {"-0250", -250},
    };
    for (const auto& [characters, value] : cases)
        EXPECT_EQ(ReadLevelTimeValue(characters), value) << '"' << characters << '"';
}

TEST_F(MeterTextTest, RateFormattingTable) {
    // An empty text gives the lower limit -0.01, values above 99.99 or below -0.01 become that
    // limit, digits past the second decimal are cut, and a short integer part gets a leading zero.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "-0.01"},       {"1.50", "01.50"},  {"12.34", "12.34"},  {"12.345", "12.34"},
        {"150.00", "99.99"}, {"100", "99.99"},   {"-2.00", "-0.01"},  {"-0.00", "-0.00"},
        {"0.00", "00.00"},   {"99.99", "99.99"}, {"99.991", "99.99"},
    };
    for (const auto& [text, data] : cases)
        EXPECT_EQ(FormatRateData(text), data) << '"' << text << '"';
}

TEST_F(MeterTextTest, LevelAndTimeFormattingTable) {
    // Fields hold four characters: shorter texts get leading zeros, as 2.5 becomes 02.5, and
    // longer ones keep their first four, as 12345 becomes 1234.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "0000"},      {"5", "0005"},   {"250", "0250"}, {"1200", "1200"},
        {"12345", "1234"}, {"2.5", "02.5"}, {"7", "0007"},   {"0", "0000"},
    };
    for (const auto& [text, data] : cases)
        EXPECT_EQ(FormatLevelTimeData(text), data) << '"' << text << '"';
}

// Passes when format raises Error whose message quotes the text in single quotes; no exception
// records a failure, and any other exception type escapes.
template <class Error, class Format> void ExpectErrorNamingText(Format format, const std::string& text) {
    try {
        format(text);
        ADD_FAILURE() << '"' << text << "\" was formatted";
    } catch (const Error& error) {
        EXPECT_NE(std::string(error.what()).find("'" + text + "'"), std::string::npos) << error.what();
    }
}

TEST_F(MeterTextTest, TextsThatAreNoNumberRaiseAConversionErrorNamingThem) {
    for (const std::string text : {"abc", "1,50", "12a", " "}) {
        SCOPED_TRACE(text);
        ExpectErrorNamingText<EConvertError>(FormatRateData, text);
        ExpectErrorNamingText<EConvertError>(FormatLevelTimeData, text);
    }
}

TEST_F(MeterTextTest, RateTooShortForItsFieldRaisesARangeError) {
    // Each text is shorter than the five-character rate field and is refused rather than padded.
    for (const std::string text : {"1.5", "0", "10", "1e1"})
        ExpectErrorNamingText<ERangeError>(FormatRateData, text);
    // Replaced by a limit first, so long enough.
    EXPECT_EQ(FormatRateData("-5"), "-0.01");
}

TEST_F(MeterTextTest, NegativeLevelOrTimeRaisesARangeError) {
    // A leading minus is refused even on zero.
    for (const std::string text : {"-5", "-0.5", "-0", "-1200"})
        ExpectErrorNamingText<ERangeError>(FormatLevelTimeData, text);
}

} // namespace
