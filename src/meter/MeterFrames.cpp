/*
 * Builds the meter's frames as byte vectors and checks and reads its replies. A poll for address 1
 * with identifiers 'P','V' is EOT, "0011", 'P', 'V', ENQ; a select puts STX before the identifiers
 * and ends with data, ETX and a block check taken from the first identifier onward. A poll's reply
 * must first pass PollReplyData, which checks the layout, the block check and the data characters;
 * only then do the readers turn the data characters into integers. The format functions clamp and
 * pad user text into the fixed-width fields a select carries.
 */
#include "meter/MeterFrames.h"

#include "base/Exception.h"
#include "base/NumberText.h"
#include "base/QuotedText.h"

#include <cmath>

namespace MeterFrames {

namespace {

void AppendAddress(Frame& frame, std::uint8_t address) {
    // The address field is "00" followed by the address digit twice; DigitFor adds the number to
    // '0', so only 0 to 9 give a digit.
    frame.push_back('0');
    frame.push_back('0');
    frame.push_back(static_cast<std::uint8_t>(DigitFor(address)));
    frame.push_back(static_cast<std::uint8_t>(DigitFor(address)));
}

std::int32_t DigitOf(char character) {
    if (character == ' ')
        return 0;
    // Other characters give their distance from '0'; PollReplyData lets through only digits,
    // spaces, signs and points, so accepted data reads as digits.
    return static_cast<std::int32_t>(static_cast<unsigned char>(character)) - '0';
}

// Digits with the sign taken and the decimal point skipped; a reply's data field is at most
// five characters, so the value cannot overflow.
std::int32_t ReadSignedDigits(std::string_view characters) {
    // A space counts as a digit 0 wherever it stands: "12.5 " reads 1, 2, 5, 0 and gives 1250.
    std::int32_t value = 0;
    bool negative = false;
    for (const char character : characters) {
        if (character == '-')
            negative = true;
        else if (character != '.' && character != '+')
            value = value * 10 + DigitOf(character);
    }
    return negative ? -value : value;
}

} // namespace

char DigitFor(std::uint8_t number) {
    return static_cast<char>('0' + number);
}

Frame BuildPollFrame(std::uint8_t address, char identifier1, char identifier2) {
    Frame frame{EOT};
    AppendAddress(frame, address);
    frame.push_back(static_cast<std::uint8_t>(identifier1));
    frame.push_back(static_cast<std::uint8_t>(identifier2));
    frame.push_back(ENQ);
    return frame;
}

Frame BuildSelectFrame(std::uint8_t address, char identifier1, char identifier2, const std::string& data) {
    Frame frame{EOT};
    AppendAddress(frame, address);
    frame.push_back(STX);
    frame.push_back(static_cast<std::uint8_t>(identifier1));
    frame.push_back(static_cast<std::uint8_t>(identifier2));
    frame.insert(frame.end(), data.begin(), data.end());
    frame.push_back(ETX);
    // The check is taken while ETX is still the last byte, so it covers the identifiers, data and
    // ETX, and the check byte itself is appended after.
    frame.push_back(BlockCheck(frame, frame.size() - 1));
    return frame;
}

std::uint8_t BlockCheck(const Frame& frame, std::size_t etxIndex) {
    constexpr std::size_t firstChecked = 6;
    std::uint8_t check = 0;
    // The bound on the frame's size keeps a too-large etxIndex from reading past the end.
    for (std::size_t i = firstChecked; i <= etxIndex && i < frame.size(); ++i)
        check ^= frame[i];
    return check;
}

std::optional<std::string_view> PollReplyData(const Frame& reply, char identifier1, char identifier2,
                                              std::size_t dataLength) {
    // A reply is STX at 0, identifiers at 1 and 2, data from 3, then ETX and the check: with four
    // data characters ETX is at 7 and the check at 8, so at least 9 bytes are needed.
    const std::size_t etxIndex = ReplyDataIndex + dataLength;
    if (reply.size() < etxIndex + 2 || reply[0] != STX ||
        reply[1] != static_cast<std::uint8_t>(identifier1) ||
        reply[2] != static_cast<std::uint8_t>(identifier2) || reply[etxIndex] != ETX)
        return std::nullopt;
    std::uint8_t check = 0;
    // The reply carries no EOT or address, so its check starts at index 1, the first identifier,
    // and again leaves STX out.
    for (std::size_t i = 1; i <= etxIndex; ++i)
        check ^= reply[i];
    if (reply[etxIndex + 1] != check)
        return std::nullopt;
    // The view points into reply and is valid only while that vector lives unchanged.
    const std::string_view data(reinterpret_cast<const char*>(reply.data()) + ReplyDataIndex, dataLength);
    int signs = 0;
    int points = 0;
    for (const char character : data) {
        if (character == '-' || character == '+')
            ++signs;
        else if (character == '.')
            ++points;
        else if (character != ' ' && (character < '0' || character > '9'))
            return std::nullopt;
    }
    if (signs > 1 || points > 1)
        return std::nullopt;
    return data;
}

std::int32_t ReadFourCharacterValue(std::string_view characters) {
    // Only the first four characters count; a shorter view is read as it is.
    return ReadSignedDigits(characters.substr(0, 4));
}

std::int32_t ReadLevelTimeValue(std::string_view characters) {
    return ReadSignedDigits(characters.substr(0, 5));
}

std::int32_t ReadRateValue(std::string_view characters) {
    return ReadSignedDigits(characters.substr(0, 5));
}

std::string FormatRateData(const std::string& text) {
    if (text.empty())
        return "-0.01";
    std::string limited = text;
    // Out-of-range values are replaced, not scaled: "150" becomes "99.99" and "-5" becomes
    // "-0.01".
    if (TextToFloat(limited) > 99.99)
        limited = "99.99";
    if (TextToFloat(limited) < -0.01)
        limited = "-0.01";
    // Longer texts are cut, not rounded: "12.345" gives "12.34"; a four-character text gets a
    // leading zero, "1.50" giving "01.50", while "1.5" is too short and raises.
    if (limited.size() >= 5)
        return limited.substr(0, 5);
    if (limited.size() < 4)
        throw ERangeError(QuotedText(text) + " is too short for the five characters of a ramp rate");
    return "0" + limited;
}

std::string FormatLevelTimeData(const std::string& text) {
    if (text.empty())
        return "0000";
    // A minus sign has no place in the meter's four digits, not even on a zero.
    if (std::signbit(TextToFloat(text)))
        throw ERangeError(QuotedText(text) + " is negative; a level or time must be 0 or more");
    std::string padded = text;
    // "25" becomes "0025"; a longer text is cut to its first four characters, "12345" giving
    // "1234".
    if (padded.size() < 4)
        padded.insert(0, 4 - padded.size(), '0');
    return padded.substr(0, 4);
}

} // namespace MeterFrames
