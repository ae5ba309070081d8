#include "curves/ElapsedTime.h"

#include <cmath>
#include <cstdint>

double MillisecondsOfDays(double days) {
    constexpr std::int64_t MillisecondsPerDay = 86'400'000;
    if (!std::isfinite(days) || days == 0)
        return days * MillisecondsPerDay;
    // Quick for almost every value: the product in doubles lies within half a spacing of the exact
    // one, so unless that puts it too near a half to tell, it rounds to the same whole number.
    const double inDoubles = std::fabs(days) * MillisecondsPerDay;
    if (inDoubles < 0x1p52) {
        const auto whole = static_cast<double>(static_cast<std::int64_t>(inDoubles));
        const double fraction = inDoubles - whole;
        if (std::fabs(fraction - 0.5) > inDoubles * 0x1p-52) {
            const double rounded = fraction < 0.5 ? whole : whole + 1;
            return days < 0 ? -rounded : rounded;
        }
    }
    // days = mantissa × 2^shift exactly, with a 53-bit integer mantissa; the product of the
    // mantissa and the milliseconds of a day needs at most 80 bits.
    int exponent = 0;
    const double fraction = std::frexp(std::fabs(days), &exponent);
    const auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, 53));
    const int shift = exponent - 53;
    unsigned __int128 product = static_cast<unsigned __int128>(mantissa) * MillisecondsPerDay;
    double magnitude = 0;
    if (shift >= 0) {
        magnitude = std::ldexp(static_cast<double>(product), shift);
    } else if (-shift < 100) {
        const int bits = -shift;
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (bits - 1);
        const unsigned __int128 remainder = product & ((half << 1) - 1);
        product >>= bits;
        if (remainder >= half)
            ++product;
        magnitude = static_cast<double>(product);
    }
    return days < 0 ? -magnitude : magnitude;
}
