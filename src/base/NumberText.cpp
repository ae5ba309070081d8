#include "base/NumberText.h"

#include "base/Exception.h"
#include "base/FormatSettings.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr int SignificantDigits = 15;

// Digits asked for first: enough to see the 16th digit and a tail behind it.
constexpr int QuickDigits = 21;

// A double's exact decimal expansion never has more significant digits than this, so
// asking for as many yields the exact value with no rounding at all.
constexpr int ExactDigits = 770;

// The magnitude rounded half up to at most 15 significant digits, trailing zeros dropped:
// value = 0.digits x 10^exponent.
struct RoundedDecimal {
    std::array<char, SignificantDigits> digits{};
    int count = 0;
    int exponent = 0;
};

// Whether the exact decimal expansion of the magnitude has at most the given number of
// significant digits: m * 2^-k has as many as m * 5^k.
bool ExpansionFits(double magnitude, int digits) {
    int binaryExponent = 0;
    const double fraction = std::frexp(magnitude, &binaryExponent);
    auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    binaryExponent -= 53;
    while ((mantissa & 1) == 0) {
        mantissa >>= 1;
        ++binaryExponent;
    }
    if (binaryExponent >= 0)
        return magnitude < std::pow(10.0, digits);
    int mantissaBits = 0;
    for (std::uint64_t rest = mantissa; rest != 0; rest >>= 1)
        ++mantissaBits;
    const double digitBound = mantissaBits * std::log10(2.0) - binaryExponent * std::log10(5.0) + 1;
    return digitBound <= digits;
}

// Writes the magnitude as "d.ddd...de[+-]xx" with `digits` significant digits.
const char* Scientific(double magnitude, int digits, char* buffer, std::size_t size) {
    return std::to_chars(buffer, buffer + size, magnitude, std::chars_format::scientific, digits - 1).ptr;
}

RoundedDecimal RoundHalfUp(double magnitude) {
    // The first 16 digits of the quick form are exact unless rounding its last digit
    // carried all the way into them, which leaves a tail of zeros; only then, and only
    // when the exact expansion is longer than the quick form, are all digits needed.
    char exact[ExactDigits + 16];
    const char* end = Scientific(magnitude, QuickDigits, exact, sizeof exact);
    bool tailIsZero = true;
    for (int i = SignificantDigits + 2; i <= QuickDigits; ++i)
        tailIsZero = tailIsZero && exact[i] == '0';
    if (tailIsZero && !ExpansionFits(magnitude, QuickDigits))
        end = Scientific(magnitude, ExactDigits, exact, sizeof exact);

    const char* e = exact;
    while (*e != 'e')
        ++e;
    int exponent10 = 0;
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent10);

    RoundedDecimal rounded;
    rounded.digits[0] = exact[0];
    for (int i = 1; i < SignificantDigits; ++i)
        rounded.digits[i] = exact[i + 1]; // skip the point after the first digit
    rounded.exponent = exponent10 + 1;

    // Half up: only the 16th exact digit decides.
    if (exact[SignificantDigits + 1] >= '5') {
        int i = SignificantDigits - 1;
        while (i >= 0 && rounded.digits[i] == '9')
            rounded.digits[i--] = '0';
        if (i >= 0) {
            ++rounded.digits[i];
        } else {
            rounded.digits[0] = '1';
            ++rounded.exponent;
        }
    }
    rounded.count = SignificantDigits;
    while (rounded.count > 1 && rounded.digits[rounded.count - 1] == '0')
        --rounded.count;
    return rounded;
}

// The whole text as from_chars reads it (a '.' separator).
bool ParseWithPoint(std::string_view number, double& value) {
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // Out of the range of a double: from_chars reports it and leaves value unchanged.
    return result.ec == std::errc() && result.ptr == number.data() + number.size();
}

// from_chars reads '.' only, so the user's separator becomes one in a copy.
bool ParseWithSeparator(std::string_view number, char separator, double& value) {
    if (number.find('.') != std::string_view::npos)
        return false;
    std::string withPoint(number);
    const std::size_t at = withPoint.find(separator);
    if (at != std::string::npos)
        withPoint[at] = '.';
    return ParseWithPoint(withPoint, value);
}

// The program's text-to-number rule; a plain flag keeps the loaders' hot path lean.
bool ParseNumber(std::string_view text, double& value) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    // from_chars takes a '-' but no '+'.
    if (begin < end && text[begin] == '+' && (begin + 1 == end || text[begin + 1] != '-'))
        ++begin;
    const std::string_view number = text.substr(begin, end - begin);

    // What from_chars reads beyond the program's form all starts with a letter ("inf",
    // "nan"); a digit or the separator must follow the sign.
    const std::size_t first = !number.empty() && number[0] == '-' ? 1 : 0;
    const char separator = DecimalSeparator();
    if (first >= number.size() || !(IsDigit(number[first]) || number[first] == separator))
        return false;
    return separator == '.' ? ParseWithPoint(number, value) : ParseWithSeparator(number, separator, value);
}

} // namespace

std::string FloatToText(double value) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    if (value == 0)
        return "0";

    std::string text;
    if (value < 0)
        text += '-';
    const RoundedDecimal rounded = RoundHalfUp(std::fabs(value));
    const char separator = DecimalSeparator();
    const char* digits = rounded.digits.data();
    const int count = rounded.count;
    const int exponent = rounded.exponent;

    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            text += '0';
            text += separator;
            text.append(static_cast<std::size_t>(-exponent), '0');
            text.append(digits, static_cast<std::size_t>(count));
        } else if (count <= exponent) {
            text.append(digits, static_cast<std::size_t>(count));
            text.append(static_cast<std::size_t>(exponent - count), '0');
        } else {
            text.append(digits, static_cast<std::size_t>(exponent));
            text += separator;
            text.append(digits + exponent, static_cast<std::size_t>(count - exponent));
        }
        return text;
    }

    text += digits[0];
    if (count > 1) {
        text += separator;
        text.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    text += 'E';
    text += std::to_string(exponent - 1);
    return text;
}

std::optional<double> TryTextToFloat(std::string_view text) {
    double value = 0;
    if (!ParseNumber(text, value))
        return std::nullopt;
    return value;
}

double TextToFloat(std::string_view text) {
    double value = 0;
    if (!ParseNumber(text, value))
        throw EConvertError("'" + std::string(text) + "' is not a valid floating point value");
    return value;
}
