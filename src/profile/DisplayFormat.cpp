/*
 * Turns a number and a display format pattern into text. The format is split into ";" sections,
 * the section for the value's sign or for zero is chosen, Analyse counts its digit placeholders,
 * RoundToDecimals gives the rounded digits, and Render walks the section again, writing literals,
 * digits, grouping commas and the user's decimal separator. Every pass skips quoted text the same
 * way, so characters inside quotes never act as placeholders or section breaks.
 */
#include "profile/DisplayFormat.h"

#include "base/FormatSettings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The digits of |value| rounded to a number of decimals, half away from zero on the value's
// 15-significant-digit decimal form (so a single 0.35, held as 0.3499999940..., still rounds to
// 0.35). integerDigits has no leading zeros ("" for zero), fractionDigits exactly `decimals` digits.
struct FixedDigits {
    std::string integerDigits;
    std::string fractionDigits;
};

// The magnitude must be finite and not negative, as FormatDisplayNumber ensures. "%.14e" gives one
// digit, a point and 14 digits, so buffer + 2 skips the point; 12.5 prints as
// "1.25000000000000e+01", giving digits "125000000000000" and exponent 1.
FixedDigits RoundToDecimals(double magnitude, int decimals) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
    std::string digits(1, buffer[0]);
    digits.append(buffer + 2, 14);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);

    // Keep the digits down to 10^-decimals; the digit after them decides the rounding.
    const long keep = static_cast<long>(exponent) + 1 + decimals;
    // keep counts the digits at or above 10^-decimals: exponent + 1 integer digits plus the
    // decimals. For 12.5 with no decimals keep is 2, kept "12", the next digit '5' rounds up to
    // "13". For 0.004 with 2 decimals keep is 0 and kept ends up "0"; a negative keep leaves kept
    // empty with no rounding.
    std::string kept;
    bool roundUp = false;
    // When more digits are wanted than the 15 held, zeros fill the rest and nothing is left to
    // round.
    if (keep >= static_cast<long>(digits.size())) {
        kept = digits + std::string(keep - digits.size(), '0');
    } else if (keep >= 0) {
        kept = digits.substr(0, keep);
        roundUp = digits[keep] >= '5';
    }
    if (kept.empty())
        kept = "0";
    // The carry turns trailing 9s into 0s and, when every digit was 9, adds a leading 1, so "999"
    // becomes "1000".
    if (roundUp) {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9')
            kept[--i] = '0';
        if (i == 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[i - 1];
    }
    // Padding leaves at least one integer digit in front of the decimals, so the split below
    // cannot go out of range; "5" with 2 decimals becomes "005", integer "0" and fraction "05".
    if (kept.size() < static_cast<std::size_t>(decimals) + 1)
        kept.insert(0, decimals + 1 - kept.size(), '0');

    FixedDigits result;
    result.integerDigits = kept.substr(0, kept.size() - decimals);
    result.fractionDigits = kept.substr(kept.size() - decimals);
    // A zero integer part becomes "" so Render alone decides how many zeros to show.
    const auto firstNonZero = result.integerDigits.find_first_not_of('0');
    result.integerDigits.erase(0, firstNonZero == std::string::npos ? result.integerDigits.size()
                                                                    : firstNonZero);
    return result;
}

// One ";"-separated part of a format.
std::vector<std::string> SplitSections(const std::string& format) {
    // Starts with one section, so an empty format gives one empty section. A ";" inside quotes
    // stays text, and quote characters are kept so Analyse and Render see them too.
    std::vector<std::string> sections(1);
    char quote = 0;
    for (const char c : format) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// What a section asks for: its digit placeholders around the decimal point.
struct SectionLayout {
    int integerPlaceholders = 0;
    int requiredIntegerDigits = 0; // placeholders from the first "0" before the point
    int requiredDecimals = 0;      // up to the last "0" after the point
    int decimals = 0;              // all placeholders after the point
    bool thousands = false;
};

// requiredIntegerDigits counts placeholders from the first "0" onward, so "#0#" gives 3
// placeholders of which 2 are required; requiredDecimals is the position of the last "0" after the
// point, so ".0#0#" gives 4 decimals, 3 required. A "," after the point is no grouping.
SectionLayout Analyse(const std::string& section) {
    SectionLayout layout;
    char quote = 0;
    bool afterPoint = false;
    bool seenZero = false;
    for (const char c : section) {
        if (quote) {
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',' && !afterPoint) {
            layout.thousands = true;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++layout.decimals;
                if (c == '0')
                    layout.requiredDecimals = layout.decimals;
            } else {
                ++layout.integerPlaceholders;
                if (c == '0')
                    seenZero = true;
                if (seenZero)
                    ++layout.requiredIntegerDigits;
            }
        }
    }
    return layout;
}

std::string Render(const std::string& section, const SectionLayout& layout, const FixedDigits& digits,
                   bool minus) {
    // The integer is padded to the required count and trailing fraction zeros are dropped down to
    // the required decimals; 1.5 under "#0.0#" arrives as "1" and "50" and leaves as "1" and "5".
    std::string integer = digits.integerDigits;
    if (static_cast<int>(integer.size()) < layout.requiredIntegerDigits)
        integer.insert(0, layout.requiredIntegerDigits - integer.size(), '0');
    std::string fraction = digits.fractionDigits;
    while (static_cast<int>(fraction.size()) > layout.requiredDecimals && fraction.back() == '0')
        fraction.pop_back();

    // Integer digits are spread over the integer placeholders from the right; those that do not fit
    // go in front of the first one.
    const int shownIntegers = static_cast<int>(integer.size());
    int nextInteger = 0;
    // Writes integer digits up to index upTo, adding a comma after a digit when a positive
    // multiple of three digits remain, so 1234567 becomes "1,234,567"; nextInteger carries over
    // between calls.
    const auto emitIntegerDigits = [&](std::string& out, int upTo) {
        for (; nextInteger < upTo; ++nextInteger) {
            out += integer[nextInteger];
            const int left = shownIntegers - nextInteger - 1;
            if (layout.thousands && left > 0 && left % 3 == 0)
                out += ',';
        }
    };

    std::string out;
    if (minus)
        out += '-';
    char quote = 0;
    bool afterPoint = false;
    int placeholder = 0;
    std::size_t nextDecimal = 0;
    for (const char c : section) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                out += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '.') {
            if (!afterPoint) {
                // The point flushes every integer digit not yet written; the separator is left out
                // when no fraction digit is left to follow it.
                emitIntegerDigits(out, shownIntegers);
                if (!fraction.empty())
                    out += DecimalSeparator();
            }
            afterPoint = true;
        } else if (c == ',') {
            if (afterPoint)
                out += c;
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                if (nextDecimal < fraction.size())
                    out += fraction[nextDecimal++];
            } else {
                ++placeholder;
                // Each placeholder releases digits so that the last placeholder gets the last
                // digit: with 4 digits and 2 placeholders the first emits digits 0 to 2 and the
                // second digit 3. With fewer digits than placeholders upTo goes below nextInteger
                // and nothing is written yet.
                emitIntegerDigits(out, shownIntegers - (layout.integerPlaceholders - placeholder));
            }
        } else {
            out += c;
        }
    }
    // A section without a point, or with literals after its last placeholder, still gets all its
    // integer digits here.
    emitIntegerDigits(out, shownIntegers);
    return out;
}

} // namespace

// NaN and infinities bypass the format and come back as fixed words.
std::string FormatDisplayNumber(double value, const std::string& format) {
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    const std::vector<std::string> sections = SplitSections(format);
    std::string section = sections[0];
    bool ownSign = false;
    // A non-empty second section serves negative values and shows its own sign, so -5 with "0;(0)"
    // gives "(5)".
    if (value < 0 && sections.size() > 1 && !sections[1].empty()) {
        section = sections[1];
        ownSign = true;
    }
    SectionLayout layout = Analyse(section);
    FixedDigits digits = RoundToDecimals(std::fabs(value), layout.decimals);
    const bool zero =
        digits.integerDigits.empty() && digits.fractionDigits.find_first_not_of('0') == std::string::npos;
    // Zero is judged after rounding under the chosen section, so -0.001 with "0.00" counts as
    // zero: without a third section it shows "0.00" with no minus, with one it uses that section.
    if (zero && sections.size() > 2 && !sections[2].empty()) {
        section = sections[2];
        ownSign = true;
        layout = Analyse(section);
        // The zero section is rendered from a true zero, so its digits are zeros whatever value
        // rounded to zero.
        digits = RoundToDecimals(0, layout.decimals);
    }
    return Render(section, layout, digits, value < 0 && !zero && !ownSign);
}
