/*
 * Converts table cell values to and from the table file's typed text: a three-digit hexadecimal
 * type code followed by the value's text, with line breaks in texts swapped for an export tag.
 * Writing picks a form that reads back to the same value: shortest round-trip digits for singles
 * and dates, and exact ten-thousandths for currency. Reading dispatches on the code, trims blanks
 * around numbers, and throws EConvertError through Fail for any code or body that does not
 * convert.
 */
#include "profile/TypedValueText.h"

#include "base/Exception.h"
#include "base/FormatSettings.h"
#include "base/NumberText.h"
#include "base/QuotedText.h"
#include "profile/DecimalText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Empty and null both read back as an empty cell; the largest code, 0x100 for text, still fits in
// three hex digits.
enum TypeCode : int {
    CodeEmpty = 0x000,
    CodeNull = 0x001,
    CodeInt16 = 0x002,
    CodeInt32 = 0x003,
    CodeSingle = 0x004,
    CodeDouble = 0x005,
    CodeCurrency = 0x006,
    CodeDate = 0x007,
    CodeWideText = 0x008,
    CodeBoolean = 0x00B,
    CodeByte = 0x011,
    CodeUInt32 = 0x013,
    CodeText = 0x100,
};

// An empty cell has no code of its own and falls through to CodeEmpty, which is written as "000".
int CodeOf(CellType type) {
    switch (type) {
    case CellType::Int16:
        return CodeInt16;
    case CellType::Int32:
        return CodeInt32;
    case CellType::Single:
        return CodeSingle;
    case CellType::Double:
        return CodeDouble;
    case CellType::Currency:
        return CodeCurrency;
    case CellType::Date:
        return CodeDate;
    case CellType::WideText:
        return CodeWideText;
    case CellType::Boolean:
        return CodeBoolean;
    case CellType::Byte:
        return CodeByte;
    case CellType::UInt32:
        return CodeUInt32;
    case CellType::Text:
        return CodeText;
    case CellType::Empty:
        break;
    }
    return CodeEmpty;
}

// The shortest decimal that reads back as the same single, as a double.
double ShortestSingleDecimal(float value) {
    // 32 characters hold any float's shortest form; reading those digits back as a double keeps
    // the short decimal, so 0.1f gives 0.1 rather than the float's longer binary expansion.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0;
    std::from_chars(buffer, result.ptr, shortest);
    return shortest;
}

// The shortest decimal text that reads back as the same single, laid out by the program's number rule.
std::string SingleText(float value) {
    return FloatToText(ShortestSingleDecimal(value));
}

// A number read for a single. The largest single is written as 3.4028235E38, a little above it;
// numbers above the largest single up to that text read as the largest single, so that every
// written single reads back. False for anything larger.
bool ReadSingle(double number, float& value) {
    constexpr float largest = std::numeric_limits<float>::max();
    static const double largestText = ShortestSingleDecimal(largest);
    if (std::fabs(number) > largestText)
        return false;
    // Casting a double outside the float's range is undefined in C++, so numbers between the exact
    // maximum and its written text clamp to the largest single of the same sign.
    if (std::fabs(number) > largest)
        value = std::signbit(number) ? -largest : largest;
    else
        value = static_cast<float>(number);
    return true;
}

// The shortest decimal text that reads back as the same double, with the user's separator.
std::string ExactDoubleText(double value) {
    // 40 characters hold any double's shortest form; to_chars always writes '.', which is swapped
    // for the user's separator, while an exponent form keeps its 'e'.
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    const auto point = text.find('.');
    if (point != std::string::npos)
        text[point] = DecimalSeparator();
    return text;
}

std::string CurrencyText(std::int64_t units) {
    const bool negative = units < 0;
    // Work in unsigned so that the most negative value has a magnitude too.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    // Example with '.' as separator: -123450 units gives magnitude 123450, integer part 12 and
    // remainder 3450, trimmed to "345", so the text is "-12.345".
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 10000);
    std::string fraction = std::to_string(magnitude % 10000);
    // Pads the remainder to four places, so 5 units become "0005" and thus "0.0005", not "0.5".
    fraction.insert(0, 4 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    if (!fraction.empty())
        text += DecimalSeparator() + fraction;
    return text;
}

// Only spaces are stripped, not tabs or other whitespace.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Blanks around a number are allowed, as the platform's conversions allow them.
template <typename Integer> std::optional<Integer> ReadInteger(std::string_view text) {
    return ReadDecimal<Integer>(TrimBlanks(text));
}

// An amount as the writer makes it ([-]digits, then the separator and at most four digits), read
// exactly, so that every amount written reads back, the largest included: its digits with the
// fraction filled to four places are its units.
std::optional<std::int64_t> ReadExactCurrency(std::string_view text) {
    // A text with no digit at all, such as "-" or a lone separator, is not taken as an amount here
    // and is left to the double path in ReadCurrency.
    if (text.find_first_of("0123456789") == std::string_view::npos)
        return std::nullopt;
    const std::size_t separator = text.find(DecimalSeparator());
    const std::string_view fraction =
        separator == std::string_view::npos ? std::string_view() : text.substr(separator + 1);
    if (fraction.size() > 4)
        return std::nullopt;
    // Example with '.' as separator: "12.5" becomes "12" + "5" + "000" = "125000" units; with no
    // separator, substr takes the whole text, so "7" becomes "70000".
    std::string units(text.substr(0, separator));
    units.append(fraction);
    units.append(4 - fraction.size(), '0');
    return ReadDecimal<std::int64_t>(units);
}

// Other number forms go through a double: exact to the ten-thousandth for amounts below about
// 9E11, far beyond what a table holds.
bool ReadCurrency(std::string_view text, std::int64_t& units) {
    if (const auto exact = ReadExactCurrency(TrimBlanks(text))) {
        units = *exact;
        return true;
    }
    const auto number = TryTextToFloat(text);
    if (!number)
        return false;
    // Scales to units and rounds; the bound keeps the cast below the int64 maximum of about
    // 9.22e18, and because the test is negated it also rejects NaN.
    const double scaled = std::round(*number * 10000.0);
    if (!(std::fabs(scaled) < 9.2e18))
        return false;
    units = static_cast<std::int64_t>(scaled);
    return true;
}

bool ReadBoolean(std::string_view text, bool& value) {
    const std::string_view trimmed = TrimBlanks(text);
    std::string lower(trimmed);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // Accepts "true" or "false" in any case; otherwise any integer counts, nonzero as true, so " 2
    // " reads as true and "0" as false.
    if (lower == "true" || lower == "false") {
        value = lower == "true";
        return true;
    }
    const auto number = ReadInteger<long long>(trimmed);
    if (!number)
        return false;
    value = *number != 0;
    return true;
}

[[noreturn]] void Fail(std::string_view text, const char* type) {
    throw EConvertError(QuotedText(text) + " is not a valid " + type + " value");
}

} // namespace

std::string TagLineBreaks(const std::string& text, const std::string& exportTag) {
    std::string tagged;
    tagged.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            // A CR followed by LF is one break and gives one tag, while a lone CR or LF gives one
            // each: "a\r\nb\nc" becomes a, tag, b, tag, c.
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            tagged += exportTag;
        } else {
            tagged += text[i];
        }
    }
    return tagged;
}

std::string UntagLineBreaks(std::string_view text, const std::string& exportTag) {
    // Searching for an empty tag would find it at the same place forever, so the text is returned
    // unchanged.
    if (exportTag.empty())
        return std::string(text);
    std::string plain;
    plain.reserve(text.size());
    std::size_t begin = 0;
    // Each occurrence, taken left to right and without overlap, becomes CR LF, so a lone CR or LF
    // that was tagged on writing comes back as CR LF.
    for (std::size_t found; (found = text.find(exportTag, begin)) != std::string_view::npos;
         begin = found + exportTag.size()) {
        plain.append(text.substr(begin, found - begin));
        plain += "\r\n";
    }
    plain.append(text.substr(begin));
    return plain;
}

std::string TypedValueText(const CellValue& value, const std::string& exportTag) {
    char code[4];
    // Four bytes hold three hex digits and the terminator; every code here is at most 0x100.
    std::snprintf(code, sizeof code, "%03X", CodeOf(value.Type()));
    std::string text(code);
    switch (value.Type()) {
    case CellType::Text:
    case CellType::WideText:
        return text + TagLineBreaks(value.AsText(), exportTag);
    case CellType::Int16:
    case CellType::Int32:
    case CellType::UInt32:
    case CellType::Byte:
        return text + std::to_string(value.AsInteger());
    case CellType::Single:
        return text + SingleText(value.AsSingle());
    case CellType::Double:
        return text + FloatToText(value.AsDouble());
    case CellType::Currency:
        return text + CurrencyText(value.CurrencyUnits());
    case CellType::Date:
        // Dates are written with every digit needed to read back the exact double, so the fraction
        // of the day survives a round trip.
        return text + ExactDoubleText(value.AsDouble());
    case CellType::Boolean:
        return text + (value.AsBoolean() ? "True" : "False");
    case CellType::Empty:
        break;
    }
    return text;
}

CellValue ParseTypedValue(std::string_view text, const std::string& exportTag) {
    int code = -1;
    // A text shorter than the code itself fails, and the whole text is reported.
    if (text.size() < 3)
        Fail(text, "typed");
    const auto codeResult = std::from_chars(text.data(), text.data() + 3, code, 16);
    // The code must be exactly three digits read in base 16; from_chars stopping early, or a sign
    // that reads to a negative code which then falls to default, fails as typed.
    if (codeResult.ec != std::errc() || codeResult.ptr != text.data() + 3)
        Fail(text, "typed");
    const std::string_view body = text.substr(3);

    // from_chars also reads lower-case hex digits; any code not listed here, such as 0x009, fails
    // as typed.
    switch (code) {
    case CodeEmpty:
    case CodeNull:
        return {};
    case CodeText:
        return CellValue::FromText(UntagLineBreaks(body, exportTag));
    case CodeWideText:
        return CellValue::FromWideText(UntagLineBreaks(body, exportTag));
    case CodeInt16: {
        const auto value = ReadInteger<std::int16_t>(body);
        if (!value)
            Fail(body, "16-bit integer");
        return CellValue::FromInt16(*value);
    }
    case CodeInt32: {
        const auto value = ReadInteger<std::int32_t>(body);
        if (!value)
            Fail(body, "integer");
        return CellValue::FromInt32(*value);
    }
    case CodeUInt32: {
        const auto value = ReadInteger<std::uint32_t>(body);
        if (!value)
            Fail(body, "unsigned integer");
        return CellValue::FromUInt32(*value);
    }
    case CodeByte: {
        const auto value = ReadInteger<std::uint8_t>(body);
        if (!value)
            Fail(body, "byte");
        return CellValue::FromByte(*value);
    }
    case CodeSingle: {
        const auto number = TryTextToFloat(body);
        float value = 0;
        if (!number || !ReadSingle(*number, value))
            Fail(body, "single-precision floating point");
        return CellValue::FromSingle(value);
    }
    case CodeDouble: {
        const auto value = TryTextToFloat(body);
        if (!value)
            Fail(body, "floating point");
        return CellValue::FromDouble(*value);
    }
    case CodeCurrency: {
        std::int64_t units = 0;
        if (!ReadCurrency(body, units))
            Fail(body, "currency");
        return CellValue::FromCurrencyUnits(units);
    }
    case CodeDate: {
        const auto value = TryTextToFloat(body);
        if (!value)
            Fail(body, "date");
        return CellValue::FromDate(*value);
    }
    case CodeBoolean: {
        bool value = false;
        if (!ReadBoolean(body, value))
            Fail(body, "boolean");
        return CellValue::FromBoolean(value);
    }
    default:
        // Fail never returns, so no value is needed after the switch.
        Fail(text, "typed");
    }
}
