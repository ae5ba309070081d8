#include "curves/ElapsedTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::uint64_t BitsOf(double value) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Ticks and the bits of their X: the exact quotient tick / 86400 rounded once to a double,
// worked out with exact fractions.
TEST(ElapsedTimeTest, KnownTicksGiveKnownBits) {
    const struct {
        double seconds;
        std::uint64_t bits;
    } cases[] = {
        {1, 0x3ee845c8a0ce5129},
        {2, 0x3ef845c8a0ce5129},
        {3, 0x3f023456789abcdf},
        {7, 0x3f153d0f8cb48704},
        {361, 0x3f711d33f561783a},
        {3601, 0x3fa556d9b1df623a},
        {0, 0},
        {86400, 0x3ff0000000000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BitsOf(DaysFromSeconds(c.seconds)), c.bits) << "tick " << c.seconds;
}

// The product in extended precision, rounded to a double, is the exact quotient rounded once for
// every tick of a long run; IEEE division gives that quotient directly.
TEST(ElapsedTimeTest, TickXIsTheExactQuotientRoundedOnce) {
    const double doubleConstant = 1.0 / 86400.0;
    int differsFromDoubleProduct = 0;
    for (int n = 1; n <= 100000; ++n) {
        const double exactRoundedOnce = n / 86400.0;
        ASSERT_EQ(BitsOf(DaysFromSeconds(n)), BitsOf(exactRoundedOnce)) << "tick " << n;
        if (BitsOf(exactRoundedOnce) != BitsOf(n * doubleConstant))
            ++differsFromDoubleProduct;
    }
    // The rule is observable: for some ticks a product in double precision would store another X.
    EXPECT_GT(differsFromDoubleProduct, 0);
}

} // namespace

namespace {

// x × 86,400,000 rounded to whole milliseconds (halves away from zero) with exact decimal
// arithmetic: the C library prints a double's exact decimal value, which is multiplied digit by
// digit.
double ExactMilliseconds(double days) {
    char text[1200];
    std::snprintf(text, sizeof text, "%.1100f", std::fabs(days));
    std::string digits;
    std::size_t fractionDigits = 0;
    bool inFraction = false;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '.') {
            inFraction = true;
            continue;
        }
        digits += *c;
        fractionDigits += inFraction;
    }
    // × 864, then the decimal point moves 5 places right: × 86,400,000.
    std::string product(digits.size() + 3, '0');
    int carry = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        const int value = (digits[i] - '0') * 864 + carry;
        product[i + 3] = static_cast<char>('0' + value % 10);
        carry = value / 10;
    }
    for (std::size_t i = 3; i-- > 0;) {
        product[i] = static_cast<char>('0' + carry % 10);
        carry /= 10;
    }
    const std::size_t point = product.size() - (fractionDigits - 5);
    std::string whole = product.substr(0, point);
    if (product[point] >= '5') {
        std::size_t i = whole.size();
        while (i-- > 0 && whole[i] == '9')
            whole[i] = '0';
        if (i == static_cast<std::size_t>(-1))
            whole.insert(whole.begin(), '1');
        else
            ++whole[i];
    }
    const double magnitude = std::strtod(whole.c_str(), nullptr);
    return days < 0 ? -magnitude : magnitude;
}

// The time a tester found a millisecond off: exactly 102.9484999999999948... s.
TEST(MillisecondsOfDaysTest, RoundsTheExactProductOnce) {
    const double x = 0.0011915335648148148;
    EXPECT_EQ(ExactMilliseconds(x), 102948.0);
    EXPECT_EQ(MillisecondsOfDays(x), 102948.0);
    EXPECT_EQ(std::round(x * 86400 * 1000), 102949.0) << "rounding in doubles twice is a millisecond off";
    EXPECT_EQ(MillisecondsOfDays(-x), -102948.0);
    EXPECT_EQ(MillisecondsOfDays(DaysFromSeconds(361)), 361000.0);
    EXPECT_EQ(MillisecondsOfDays(0.0), 0.0);
    EXPECT_TRUE(std::isnan(MillisecondsOfDays(std::nan(""))));
    EXPECT_EQ(MillisecondsOfDays(HUGE_VAL), HUGE_VAL);
    EXPECT_EQ(MillisecondsOfDays(1e-300), 0.0);
    // 1/2048 of a day is exactly 42187.5 ms: halves go away from zero.
    EXPECT_EQ(MillisecondsOfDays(1.0 / 2048), 42188.0);
    EXPECT_EQ(MillisecondsOfDays(-1.0 / 2048), -42188.0);
}

// x and its neighbours either way, tick times, and random times from microseconds to centuries.
TEST(MillisecondsOfDaysTest, AgreesWithExactArithmetic) {
    std::vector<double> samples;
    for (double x : {0.0011915335648148148, 1.0 / 86400 / 1000 / 2, DaysFromSeconds(1.0005), 1.0 / 2048}) {
        double up = x;
        double down = x;
        for (int step = 0; step < 64; ++step) {
            samples.push_back(up = std::nextafter(up, HUGE_VAL));
            samples.push_back(down = std::nextafter(down, -HUGE_VAL));
        }
    }
    for (int tick = 1; tick <= 5000; tick += 7)
        samples.push_back(DaysFromSeconds(tick));
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> exponent(-30, 15);
    for (int i = 0; i < 5000; ++i)
        samples.push_back((i % 2 ? 1 : -1) * std::exp2(exponent(random)));
    for (double x : samples)
        ASSERT_EQ(MillisecondsOfDays(x), ExactMilliseconds(x)) << std::hexfloat << x;
}

} // namespace
