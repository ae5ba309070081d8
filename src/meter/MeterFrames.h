#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The meter's messages: polls (EOT, address, two identifier characters, ENQ) and selects
// (EOT, address, STX, two identifier characters, data, ETX, block check), the readers of
// a reply's data characters and the formatting of the texts a select carries.
namespace MeterFrames {

constexpr std::uint8_t EOT = 0x04;
constexpr std::uint8_t STX = 0x02;
constexpr std::uint8_t ETX = 0x03;
constexpr std::uint8_t ENQ = 0x05;
constexpr std::uint8_t ACK = 0x06;

// Where a data reply's characters begin, after STX and the two echoed identifier characters.
constexpr std::size_t ReplyDataIndex = 3;

using Frame = std::vector<std::uint8_t>;

// The character that stands for a one-digit number (address or segment): '0' + number.
char DigitFor(std::uint8_t number);

Frame BuildPollFrame(std::uint8_t address, char identifier1, char identifier2);
Frame BuildSelectFrame(std::uint8_t address, char identifier1, char identifier2, const std::string& data);

// Exclusive-or of the select's bytes from the first identifier character (index 6) up to
// and including the ETX at etxIndex.
std::uint8_t BlockCheck(const Frame& frame, std::size_t etxIndex);

// The data characters of a poll's reply when the reply is the poll's own: a data reply
// (STX) that echoes the poll's two identifier characters, then dataLength characters that
// are digits and spaces with at most one sign and at most one decimal point, then ETX and
// a right block check (exclusive-or of the identifier, data and ETX). Bytes after the
// check are not examined. Anything else is no reply: nothing is returned.
std::optional<std::string_view> PollReplyData(const Frame& reply, char identifier1, char identifier2,
                                              std::size_t dataLength);

// The readers take the data characters of a reply that PollReplyData accepted: a space
// counts 0, "-" makes the value negative, "+" and "." are skipped (the digits are taken
// without their decimal point).
// Four characters (temperatures, run state): " 250" gives 250, " -25" gives -25.
std::int32_t ReadFourCharacterValue(std::string_view characters);
// Five characters of a ramp rate: "-0.01" gives -1 and " 1.50" gives 150 (hundredths).
std::int32_t ReadRateValue(std::string_view characters);
// Five characters of a level or time: "250.0" gives 2500.
std::int32_t ReadLevelTimeValue(std::string_view characters);

// The five data characters of a ramp rate text, limited to -0.01 .. 99.99. Raises
// EConvertError for a text that is no number and ERangeError for one too short for the field.
std::string FormatRateData(const std::string& text);
// The four data characters of a level or time text, padded with "0" on the left. Raises
// EConvertError for a text that is no number and ERangeError for a negative one.
std::string FormatLevelTimeData(const std::string& text);

} // namespace MeterFrames
