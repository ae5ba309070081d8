#include "curves/ElapsedTime.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(ElapsedTimeTest, TickXIsTheExtendedPrecisionProductRoundedOnce) {
    const long double daysPerSecond = 1.0L / 86400.0L;
    const double doubleConstant = 1.0 / 86400.0;
    int differsFromDoubleProduct = 0;
    for (int n = 1; n <= 3601; ++n) {
        const double expected = static_cast<double>(static_cast<long double>(n) * daysPerSecond);
        ASSERT_TRUE(SameBits(DaysFromSeconds(n), expected)) << "tick " << n;
        if (!SameBits(expected, n * doubleConstant))
            ++differsFromDoubleProduct;
    }
    // The rule is observable: for some ticks a product in double precision would store another X.
    EXPECT_GT(differsFromDoubleProduct, 0);
}

TEST(ElapsedTimeTest, KnownTicks) {
    EXPECT_EQ(DaysFromSeconds(0), 0.0);
    EXPECT_DOUBLE_EQ(DaysFromSeconds(86400), 1.0);
    EXPECT_DOUBLE_EQ(DaysFromSeconds(361), 361.0 / 86400);
}

} // namespace
