#include "base/NumberText.h"

#include "base/DecimalRounding.h"
#include "base/Exception.h"
#include "base/FormatSettings.h"
#include "base/QuotedText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number text's magnitude in decimal: 0.digits x 10^exponent, without leading or trailing
// zeros in digits. Expects a text that from_chars has read whole; a huge exponent saturates.
struct DecimalMagnitude {
    std::string digits;
    long long exponent = 0;
};

DecimalMagnitude MagnitudeOf(std::string_view number) {
    constexpr long long Saturated = 1'000'000'000'000LL;
    DecimalMagnitude magnitude;
    std::size_t i = (!number.empty() && number[0] == '-') ? 1 : 0;
    long long integerDigits = 0;
    bool afterPoint = false;
    for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
        if (number[i] == '.') {
            afterPoint = true;
        } else if (magnitude.digits.empty() && number[i] == '0') {
            if (afterPoint)
                --integerDigits; // a zero right after the point shifts the first digit down
        } else {
            magnitude.digits += number[i];
            if (!afterPoint)
                ++integerDigits;
        }
    }
    long long exponent = 0;
    bool negativeExponent = false;
    if (i < number.size()) {
        ++i;
        if (i < number.size() && (number[i] == '-' || number[i] == '+'))
            negativeExponent = number[i++] == '-';
        for (; i < number.size(); ++i)
            exponent = std::min(exponent * 10 + (number[i] - '0'), Saturated);
    }
    magnitude.exponent = integerDigits + (negativeExponent ? -exponent : exponent);
    while (!magnitude.digits.empty() && magnitude.digits.back() == '0')
        magnitude.digits.pop_back();
    return magnitude;
}

// Whether the magnitude is at most the rounded decimal (both as 0.digits x 10^exponent).
bool AtMost(const DecimalMagnitude& magnitude, const RoundedDecimal& limit) {
    if (magnitude.exponent != limit.exponent)
        return magnitude.exponent < limit.exponent;
    const std::string limitDigits(limit.digits.data(), static_cast<std::size_t>(limit.count));
    const std::size_t length = std::max(magnitude.digits.size(), limitDigits.size());
    std::string padded = magnitude.digits;
    std::string paddedLimit = limitDigits;
    padded.resize(length, '0');
    paddedLimit.resize(length, '0');
    return padded <= paddedLimit;
}

// A text beyond a double's range. Below the smallest subnormal it reads as a zero of its sign,
// the nearest value, as strtod gives it. Above the largest double, up to that double's own
// 15-digit text (1.79769313486232E308, which the writer produces for it), it reads as the largest
// double, so that every text the program writes reads back. Anything larger is no number.
bool ReadBeyondRange(std::string_view number, double& value) {
    static const RoundedDecimal largestText = RoundHalfUp(std::numeric_limits<double>::max());
    const bool negative = number[0] == '-';
    const DecimalMagnitude magnitude = MagnitudeOf(number);
    if (magnitude.exponent <= 0) {
        value = negative ? -0.0 : 0.0;
        return true;
    }
    if (!AtMost(magnitude, largestText))
        return false;
    value = negative ? -std::numeric_limits<double>::max() : std::numeric_limits<double>::max();
    return true;
}

// The whole text as from_chars reads it (a '.' separator).
bool ParseWithPoint(std::string_view number, double& value) {
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ptr != number.data() + number.size())
        return false;
    // Out of the range of a double: from_chars reports it and leaves value unchanged.
    if (result.ec == std::errc::result_out_of_range)
        return ReadBeyondRange(number, value);
    return result.ec == std::errc();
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
    std::string text;
    AppendFloatText(text, value);
    return text;
}

void AppendFloatText(std::string& text, double value) {
    if (std::isnan(value)) {
        text += "NAN";
        return;
    }
    if (std::isinf(value)) {
        text += value < 0 ? "-INF" : "INF";
        return;
    }
    if (value == 0) {
        text += '0';
        return;
    }

    // At most a sign, "0.000", 15 digits, a separator and "E-324".
    char buffer[32];
    char* out = buffer;
    if (value < 0)
        *out++ = '-';
    const RoundedDecimal rounded = RoundHalfUp(std::fabs(value));
    const char separator = DecimalSeparator();
    const char* digits = rounded.digits.data();
    const int count = rounded.count;
    const int exponent = rounded.exponent;
    const auto copy = [&out](const char* from, int n) {
        for (int i = 0; i < n; ++i)
            *out++ = from[i];
    };
    const auto zeros = [&out](int n) {
        for (int i = 0; i < n; ++i)
            *out++ = '0';
    };

    if (exponent >= -3 && exponent <= 15) {
        if (exponent <= 0) {
            *out++ = '0';
            *out++ = separator;
            zeros(-exponent);
            copy(digits, count);
        } else if (count <= exponent) {
            copy(digits, count);
            zeros(exponent - count);
        } else {
            copy(digits, exponent);
            *out++ = separator;
            copy(digits + exponent, count - exponent);
        }
    } else {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = separator;
            copy(digits + 1, count - 1);
        }
        *out++ = 'E';
        out = std::to_chars(out, buffer + sizeof buffer, exponent - 1).ptr;
    }
    text.append(buffer, static_cast<std::size_t>(out - buffer));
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
        throw EConvertError(QuotedText(text) + " is not a valid floating point value");
    return value;
}
