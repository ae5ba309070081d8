#include "base/DecimalRounding.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr int SignificantDigits = RoundedDecimal::MaxDigits;

// Digits asked for first: enough to see the 16th digit and a tail behind it.
constexpr int QuickDigits = 21;

// A double's exact decimal expansion never has more significant digits than this, so
// asking for as many yields the exact value with no rounding at all.
constexpr int ExactDigits = 770;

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

// The digits and decimal exponent of a "d.ddde[+-]xx" text, the point left out.
struct ScientificDigits {
    char digits[ExactDigits];
    int count = 0;
    int exponent = 0;
};

void ReadScientific(const char* text, const char* end, ScientificDigits& read) {
    read.count = 0;
    const char* p = text;
    for (; *p != 'e'; ++p)
        if (*p != '.')
            read.digits[read.count++] = *p;
    std::from_chars(p + (p[1] == '+' ? 2 : 1), end, read.exponent);
}

// The first 15 digits, one up in the last when asked, trailing zeros dropped.
RoundedDecimal RoundedFrom(const char* digits, int count, int exponent10, bool up) {
    RoundedDecimal rounded;
    rounded.exponent = exponent10 + 1;
    rounded.count = count < SignificantDigits ? count : SignificantDigits;
    for (int i = 0; i < rounded.count; ++i)
        rounded.digits[i] = digits[i];
    if (up) {
        int i = rounded.count - 1;
        while (i >= 0 && rounded.digits[i] == '9')
            rounded.digits[i--] = '0';
        if (i >= 0) {
            ++rounded.digits[i];
        } else {
            rounded.digits[0] = '1';
            ++rounded.exponent;
        }
    }
    while (rounded.count > 1 && rounded.digits[rounded.count - 1] == '0')
        --rounded.count;
    return rounded;
}

// Which side of the tie T + 5 (the first 15 digits, then a 5) the value lies on, when its
// nearest double tells: -1 below, +1 above, 0 when the value is that very double.
int SideOfTie(double magnitude, const char* digits, int exponent10) {
    char tie[40];
    char* p = tie;
    *p++ = digits[0];
    *p++ = '.';
    for (int i = 1; i < SignificantDigits; ++i)
        *p++ = digits[i];
    *p++ = '5';
    *p++ = 'e';
    p = std::to_chars(p, tie + sizeof tie, exponent10).ptr;
    double nearest = 0;
    if (std::from_chars(tie, p, nearest).ec != std::errc())
        return 0;
    return magnitude < nearest ? -1 : magnitude > nearest ? 1 : 0;
}

// The 15 digits of a whole number below 10^15, trailing zeros dropped.
RoundedDecimal RoundedFromWhole(std::uint64_t whole, int exponent10) {
    RoundedDecimal rounded;
    rounded.exponent = exponent10 + 1;
    for (int i = SignificantDigits - 1; i >= 0; --i) {
        rounded.digits[i] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    }
    rounded.count = SignificantDigits;
    while (rounded.count > 1 && rounded.digits[rounded.count - 1] == '0')
        --rounded.count;
    return rounded;
}

// The powers of ten that the 64-bit mantissa of the x87 extended type holds exactly.
constexpr int ExactPowers = 28;
using Extended = long double;
constexpr bool HasExtended = std::numeric_limits<Extended>::digits >= 64;

struct PowersOfTen {
    Extended values[ExactPowers];
    constexpr PowersOfTen() : values() {
        Extended power = 1;
        for (int i = 0; i < ExactPowers; ++i, power *= 10)
            values[i] = power;
    }
};
constexpr PowersOfTen TenTo;

// The value scaled by 10^scale, correctly rounded to 64 bits: within 2^-64 of the exact
// product, and for a product below 10^16 that is less than a thousandth.
Extended Scaled(double magnitude, int scale) {
    return scale >= 0 ? Extended(magnitude) * TenTo.values[scale]
                      : Extended(magnitude) / TenTo.values[-scale];
}

// The rounding from the 16 leading digits of the value, found in extended precision:
// false when the value's magnitude is out of the exact powers' reach or its 16th digit
// lies too near the tie to be sure.
bool RoundInExtended(double magnitude, RoundedDecimal& rounded) {
    if constexpr (!HasExtended)
        return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int binaryExponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    // floor(log10) or one less (log10(2) is about 78913 / 2^18); the loop corrects it.
    int exponent10 = binaryExponent * 78913 >> 18;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int scale = 15 - exponent10;
        if (scale >= ExactPowers || scale <= -ExactPowers)
            return false;
        const Extended scaled = Scaled(magnitude, scale);
        if (scaled >= 1e16L) {
            ++exponent10;
            continue;
        }
        if (scaled < 1e15L)
            return false;
        const auto sixteen = static_cast<std::uint64_t>(scaled);
        const Extended fraction = scaled - Extended(sixteen);
        // Only the boundary between a 16th digit 4 and 5 changes the rounding; an error
        // across any other whole number moves both neighbours to the same result.
        constexpr Extended Margin = 1e-3L;
        const int last = static_cast<int>(sixteen % 10);
        if ((last == 5 && fraction < Margin) || (last == 4 && fraction > 1 - Margin))
            return false;
        std::uint64_t fifteen = sixteen / 10 + (last >= 5 ? 1 : 0);
        if (fifteen == 1000000000000000) {
            fifteen /= 10;
            ++exponent10;
        }
        rounded = RoundedFromWhole(fifteen, exponent10);
        return true;
    }
    return false;
}

} // namespace

RoundedDecimal RoundHalfUpExact(double magnitude) {
    // The first 16 digits of the quick form are exact unless rounding its last digit
    // carried all the way into them, which leaves a tail of zeros; only then, and only
    // when the exact expansion is longer than the quick form, are all digits needed.
    char text[ExactDigits + 16];
    const char* end = Scientific(magnitude, QuickDigits, text, sizeof text);
    bool tailIsZero = true;
    for (int i = SignificantDigits + 2; i <= QuickDigits; ++i)
        tailIsZero = tailIsZero && text[i] == '0';
    if (tailIsZero && !ExpansionFits(magnitude, QuickDigits))
        end = Scientific(magnitude, ExactDigits, text, sizeof text);
    ScientificDigits exact;
    ReadScientific(text, end, exact);
    // Half up: only the 16th exact digit decides.
    return RoundedFrom(exact.digits, SignificantDigits, exact.exponent,
                       exact.digits[SignificantDigits] >= '5');
}

RoundedDecimal RoundHalfUp(double magnitude) {
    // Below the normal range a double's spacing exceeds the 15th digit, so its shortest
    // digits say nothing about the exact ones.
    if (magnitude < DBL_MIN)
        return RoundHalfUpExact(magnitude);
    RoundedDecimal rounded;
    if (RoundInExtended(magnitude, rounded))
        return rounded;
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific).ptr;
    ScientificDigits shortest;
    ReadScientific(text, end, shortest);
    const char* digits = shortest.digits;
    // The shortest text S lies within half a spacing of the exact value, and a spacing is
    // less than a fifth of the 15th digit's unit. S of at most 15 digits is then the
    // nearest 15-digit number itself; a longer S puts the value near its own first 15
    // digits T, and only the tie T + 5 between T and its successor can lie in between.
    if (shortest.count <= SignificantDigits)
        return RoundedFrom(digits, shortest.count, shortest.exponent, false);

    // S - tie, in units of the 17th digit, against the spacing in the same units.
    const int tail = (digits[15] - '0') * 10 + (shortest.count > 16 ? digits[16] - '0' : 0);
    const int fromTie = tail - 50;
    std::uint64_t inUnits = 0; // S as a whole number of 17th-digit units
    for (int i = 0; i < 17; ++i)
        inUnits = inUnits * 10 + static_cast<std::uint64_t>(i < shortest.count ? digits[i] - '0' : 0);
    const double spacing =
        (std::nextafter(magnitude, HUGE_VAL) - magnitude) / magnitude * static_cast<double>(inUnits);
    // A margin of twice the half spacing covers the rounding of this estimate.
    const int side = std::abs(fromTie) > spacing ? fromTie : SideOfTie(magnitude, digits, shortest.exponent);
    if (side == 0)
        return RoundHalfUpExact(magnitude);
    return RoundedFrom(digits, SignificantDigits, shortest.exponent, side > 0);
}
