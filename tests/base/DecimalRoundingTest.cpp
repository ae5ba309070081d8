#include "base/DecimalRounding.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

std::string Describe(const RoundedDecimal& rounded) {
    return std::string(rounded.digits.data(), static_cast<std::size_t>(rounded.count)) + " x 10^" +
           std::to_string(rounded.exponent);
}

// The quick rounding must give the exact one's digits for every positive finite value.
void ExpectSameAsExact(double magnitude) {
    if (!(magnitude > 0) || std::isinf(magnitude))
        return;
    const std::string quick = Describe(RoundHalfUp(magnitude));
    const std::string exact = Describe(RoundHalfUpExact(magnitude));
    char printed[40];
    std::snprintf(printed, sizeof printed, "%.17g", magnitude);
    ASSERT_EQ(quick, exact) << "for " << printed;
}

double FromBits(std::uint64_t bits) {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(DecimalRounding, QuickAgreesWithExactForRandomDoubles) {
    std::mt19937_64 random(19);
    for (int i = 0; i < 300000; ++i) {
        ExpectSameAsExact(std::fabs(FromBits(random())));
    }
}

TEST(DecimalRounding, QuickAgreesWithExactForRecordedValues) {
    for (int second = 1; second <= 200000; ++second) {
        ExpectSameAsExact(second / 86400.0);
        ExpectSameAsExact(20 + (second % 5000) * 0.1);
    }
}

// Exact ties (15 digits then a 5, exactly representable) and the doubles nearest to ties
// that no double holds, with their neighbours: where the shortest digits cannot decide.
TEST(DecimalRounding, QuickAgreesWithExactNearTies) {
    std::mt19937_64 random(16);
    std::uniform_int_distribution<std::int64_t> fifteenDigits(100000000000000, 999999999999999);
    std::uniform_int_distribution<int> exponents(-320, 290);
    int exactTies = 0;
    for (int i = 0; i < 50000; ++i) {
        const std::int64_t head = fifteenDigits(random);
        // A whole 16-digit number below 2^53 is held exactly.
        const double whole = static_cast<double>(head * 10 + 5);
        if (whole < 9007199254740992.0) {
            ++exactTies;
            ExpectSameAsExact(whole);
        }
        char tie[40];
        std::snprintf(tie, sizeof tie, "%lld5e%d", static_cast<long long>(head), exponents(random));
        const double nearest = std::strtod(tie, nullptr);
        double below = nearest;
        double above = nearest;
        for (int step = 0; step < 3; ++step) {
            ExpectSameAsExact(below);
            ExpectSameAsExact(above);
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, HUGE_VAL);
        }
    }
    EXPECT_GT(exactTies, 1000);
    EXPECT_EQ(Describe(RoundHalfUp(1000000000000005.0)), "100000000000001 x 10^16");
}

// Powers of two reach every binary exponent, the subnormals and the ends of the range.
TEST(DecimalRounding, QuickAgreesWithExactAcrossTheRange) {
    for (int exponent = -1074; exponent <= 1023; ++exponent) {
        const double power = std::ldexp(1.0, exponent);
        ExpectSameAsExact(power);
        ExpectSameAsExact(std::nextafter(power, 0.0));
        ExpectSameAsExact(std::nextafter(power, HUGE_VAL));
        ExpectSameAsExact(power * 1.1);
    }
    ExpectSameAsExact(DBL_MAX);
    ExpectSameAsExact(DBL_MIN);
    ExpectSameAsExact(std::nextafter(DBL_MIN, 0.0));
    ExpectSameAsExact(DBL_TRUE_MIN);
}

} // namespace
