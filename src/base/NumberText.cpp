#include "base/NumberText.h"

#include "base/Exception.h"
#include "base/FormatSettings.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<double> TryTextToFloat(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;

    // Build the same number in the C form ('.' separator) that from_chars reads.
    std::string plain;
    plain.reserve(end - begin);
    std::size_t i = begin;
    if (i < end && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            plain += '-';
        ++i;
    }
    const char separator = DecimalSeparator();
    bool digits = false;
    bool seenSeparator = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            digits = true;
            plain += c;
        } else if (c == separator && !seenSeparator) {
            seenSeparator = true;
            plain += '.';
        } else {
            break;
        }
    }
    if (!digits)
        return std::nullopt;
    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        plain += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-'))
            plain += text[i++];
        bool exponentDigits = false;
        for (; i < end && IsDigit(text[i]); ++i) {
            exponentDigits = true;
            plain += text[i];
        }
        if (!exponentDigits)
            return std::nullopt;
    }
    if (i != end)
        return std::nullopt;

    double value = 0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ptr != plain.data() + plain.size())
        return std::nullopt;
    // Out of range of a double: from_chars reports it and leaves value unchanged.
    if (result.ec == std::errc::result_out_of_range)
        return std::nullopt;
    return value;
}

double TextToFloat(const std::string& text) {
    if (const auto value = TryTextToFloat(text))
        return *value;
    throw EConvertError("'" + text + "' is not a valid floating point value");
}
