/*
 * Decides how the simulated meter answers each request frame and builds the reply bytes. Answer
 * drops incomplete frames, frames for another address and everything under the silent fault, and
 * sends noise under the garbage fault. Otherwise it routes on the byte at index 5. STX means a
 * select, which AnswerSelect and Apply use to change the Process; anything else is a poll, which
 * AnswerPoll and PollData answer by reading it. Values travel as fixed-width characters, formatted
 * and parsed by the helpers in the anonymous namespace.
 */
#include "Meter.h"

#include <algorithm>
#include <cstdio>

namespace {

// Layout of a request: EOT, four address characters, then the poll identifier or the select's STX.
constexpr std::size_t AddressStart = 1;
constexpr std::size_t BodyStart = 5;
// A poll is EOT, address at 1..4, kind at 5, which at 6 and ENQ at 7: eight bytes. A select puts
// STX at 5, kind at 6, which at 7 and data from 8, then ETX and BCC, so its data length is the
// frame size minus 10.
constexpr std::size_t PollLength = 8;
constexpr std::size_t SelectDataStart = 8;
constexpr std::size_t SelectOverhead = 10; // EOT, address, STX, identifier, ETX, BCC

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The stored segment that identifier character '1'..'8' names, or -1.
int SegmentIndex(char which) {
    return which >= '1' && which <= '8' ? which - '1' : -1;
}

std::string FourCharacters(int value) {
    char text[16];
    // Clamps to 0..9999 and pads with leading blanks to four characters, so 245 becomes " 245" and
    // anything past 9999 is sent as 9999.
    std::snprintf(text, sizeof text, "%4d", std::clamp(value, 0, 9999));
    return text;
}

std::string RateCharacters(int hundredths) {
    // Any negative rate is sent as the end marker "-0.01". Otherwise the rate is two digits, a
    // point and two decimals, so 150 becomes "01.50".
    if (hundredths < 0) {
        return "-0.01";
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d", hundredths / 100, hundredths % 100);
    return text;
}

std::string FiveCharacters(int value) {
    char text[16];
    // Five digits with leading zeros, clamped to 0..99999: 150 becomes "00150".
    std::snprintf(text, sizeof text, "%05d", std::clamp(value, 0, 99999));
    return text;
}

// A rate as the program sends it: "01.50", "99.99", "-0.01", "-0.00"; at most two decimals.
std::optional<int> ParseRate(const std::string& data) {
    if (data.size() != 5) {
        return std::nullopt;
    }
    // Leading blanks are skipped; a blank after the first digit or point then fails the digit test
    // below.
    std::size_t i = data.find_first_not_of(' ');
    const bool negative = i < data.size() && data[i] == '-';
    if (negative) {
        ++i;
    }
    int whole = 0;
    int fraction = 0;
    int fractionDigits = 0;
    int digits = 0;
    bool point = false;
    for (; i < data.size(); ++i) {
        const char c = data[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        // A second point, any other non-digit or a third decimal rejects the text.
        if (!IsDigit(c) || (point && fractionDigits == 2)) {
            return std::nullopt;
        }
        ++digits;
        if (point) {
            fraction = fraction * 10 + (c - '0');
            ++fractionDigits;
        } else {
            whole = whole * 10 + (c - '0');
        }
    }
    // A single decimal counts as tenths, so "  1.5" gives whole 1 and fraction 5, which is 150,
    // the same as "01.50".
    const int hundredths = whole * 100 + (fractionDigits == 1 ? fraction * 10 : fraction);
    // Below zero only -0.01 exists: it marks the end of the profile.
    if (digits == 0 || hundredths > 9999 || (negative && hundredths > 1)) {
        return std::nullopt;
    }
    // "-0.01" gives -1, and "-0.00" gives 0 because minus zero is zero.
    return negative ? -hundredths : hundredths;
}

// A level or time: four characters, digits with optional leading blanks.
std::optional<int> ParseWhole(const std::string& data) {
    if (data.size() != 4) {
        return std::nullopt;
    }
    // All blanks means no digits and is rejected. "  90" gives 90, and a minus sign fails the
    // digit test.
    const std::size_t first = data.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = first; i < data.size(); ++i) {
        if (!IsDigit(data[i])) {
            return std::nullopt;
        }
        value = value * 10 + (data[i] - '0');
    }
    return value;
}

} // namespace

Meter::Meter(int address, Faults faults, Process& process)
    : addressCharacter(static_cast<char>('0' + address)), faults(faults), process(process),
      noiseSource(std::random_device{}()) {}

std::string Meter::Answer(const ReceivedFrame& frame) {
    if (!frame.complete || !AddressedToMe(frame.bytes) || faults.silent) {
        return {};
    }
    if (faults.garbage) {
        return Noise();
    }
    if (frame.bytes[BodyStart] == ctl::STX) {
        return AnswerSelect(frame.bytes);
    }
    return AnswerPoll(frame.bytes);
}

bool Meter::AddressedToMe(const std::string& frame) const {
    // The address is "00" followed by the meter's digit twice, so address 1 answers to "0011".
    const std::string address{'0', '0', addressCharacter, addressCharacter};
    // Requiring more than five bytes also lets Answer read index 5 without going past the end.
    return frame.size() > BodyStart && frame.compare(AddressStart, address.size(), address) == 0;
}

std::string Meter::AnswerPoll(const std::string& frame) {
    if (frame.size() != PollLength || frame.back() != ctl::ENQ) {
        return {};
    }
    const char kind = frame[BodyStart];
    const char which = frame[BodyStart + 1];
    const std::optional<std::string> data = PollData(kind, which);
    if (!data) {
        // Nothing to report under that identifier.
        return std::string(1, ctl::EOT);
    }
    // A data reply is STX, the echoed identifier, the data, ETX, then an exclusive-or block check
    // over every byte after STX up to and including ETX.
    std::string reply{ctl::STX, kind, which};
    if (faults.shortReplies) {
        // Under the shortReplies fault only two data characters follow the identifier, with no ETX
        // or block check.
        return reply + data->substr(0, 2);
    }
    reply += *data;
    reply += ctl::ETX;
    reply += BlockCheck(reply, 1, reply.size());
    return reply;
}

std::optional<std::string> Meter::PollData(char kind, char which) {
    if (kind == '#' && which == '3') {
        return process.Running() ? "0001" : "0000";
    }
    if (kind == 'P' && which == 'V') {
        return FourCharacters(process.MeasureLine1());
    }
    if (kind == 'P' && which == '2') {
        return FourCharacters(process.MeasureLine2());
    }
    const int index = SegmentIndex(which);
    if (index < 0) {
        return std::nullopt;
    }
    // StoredSegment uses array::at, but SegmentIndex has already limited index to 0..7.
    const Segment& segment = process.StoredSegment(index);
    switch (kind) {
    case 'r':
        return RateCharacters(segment.rateHundredths);
    case 'l':
        return FiveCharacters(segment.level);
    case 't':
        return FiveCharacters(segment.minutes);
    default:
        return std::nullopt;
    }
}

std::string Meter::AnswerSelect(const std::string& frame) {
    const std::size_t size = frame.size();
    // The block check covers the bytes from the identifier after STX through ETX, as in
    // AnswerPoll's replies. A frame shorter than 10 bytes cannot hold the full layout and gets
    // NAK.
    const bool framed = size >= SelectOverhead && frame[size - 2] == ctl::ETX &&
                        frame[size - 1] == BlockCheck(frame, BodyStart + 1, size - 1);
    if (!framed || faults.nak) {
        return std::string(1, ctl::NAK);
    }
    // For example, a 14-byte select carries four data characters, taken from index 8.
    const std::string data = frame.substr(SelectDataStart, size - SelectOverhead);
    const bool applied = Apply(frame[BodyStart + 1], frame[BodyStart + 2], data);
    return std::string(1, applied ? ctl::ACK : ctl::NAK);
}

bool Meter::Apply(char kind, char which, const std::string& data) {
    if (kind == '#' && which == '3') {
        if (data == "0001") {
            process.Start();
        } else if (data == "0000") {
            process.Stop();
        } else {
            return false;
        }
        return true;
    }
    const int index = SegmentIndex(which);
    if (index < 0) {
        return false;
    }
    Segment& segment = process.StoredSegment(index);
    // Rates are parsed as decimals, and levels and times as four-character whole numbers. The
    // value is parsed before the kind is checked, so an unknown kind with a parseable value still
    // reaches the default case and is refused.
    const std::optional<int> value = kind == 'r' ? ParseRate(data) : ParseWhole(data);
    if (!value) {
        return false;
    }
    switch (kind) {
    case 'r':
        segment.rateHundredths = *value;
        return true;
    case 'l':
        segment.level = *value;
        return true;
    case 't':
        segment.minutes = *value;
        return true;
    default:
        return false;
    }
}

std::string Meter::Noise() {
    // Printable characters only, so the first byte can never be STX or ACK.
    std::uniform_int_distribution<int> length(1, 12);
    std::uniform_int_distribution<int> character(0x20, 0x7E);
    // The length is 1 to 12 characters, each from blank to tilde.
    std::string noise(static_cast<std::size_t>(length(noiseSource)), ' ');
    for (char& c : noise) {
        c = static_cast<char>(character(noiseSource));
    }
    return noise;
}
