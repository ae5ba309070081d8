#include "curves/ElapsedTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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
