#include "profile/DisplayFormat.h"
#include "base/FormatSettings.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct FormatCase {
    double value;
    const char* format;
    const char* expected;
};

const FormatCase formatCases[] = {
    // The profile table's two formats.
    {1.5, "#0.00", "1.50"},
    {3, "#0.00", "3.00"},
    {-0.01, "#0.00", "-0.01"},
    {0, "#0.00", "0.00"},
    {150, "#0", "150"},
    {12.6, "#0", "13"},
    {12.5, "#0", "13"},
    {-12.5, "#0", "-13"},
    {12.4999, "#0", "12"},
    // Rounding half away from zero on the 15-significant-digit form, not on the binary value.
    {1.005, "#0.00", "1.01"},
    {0.995, "#0.00", "1.00"},
    {99.995, "#0.00", "100.00"},
    {-1.005, "#0.00", "-1.01"},
    {static_cast<double>(0.35f), "#0.00", "0.35"},
    // A result that rounds to zero carries no sign.
    {-0.001, "#0.00", "0.00"},
    {-0.4, "#0", "0"},
    {0.000001, "#0.00", "0.00"},
    // "0" always shows its digit, "#" only a significant one; more digits than placeholders all show.
    {5, "000", "005"},
    {123, "0", "123"},
    {0.5, "#.##", ".5"},
    {0, "#", ""},
    {3.14159, "0.0##", "3.142"},
    {3.1, "0.0##", "3.1"},
    {3, "0.##", "3"},
    {123456.789, "#0.00", "123456.79"},
    {1e20, "#0", "100000000000000000000"},
    // Thousands grouping, literal text, sections.
    {1234567.891, "#,##0.00", "1,234,567.89"},
    {999, "#,##0", "999"},
    {1234, "00-00", "12-34"},
    {123456, "00-00", "1234-56"},
    {2.5, "0 'kg'", "3 kg"},
    {5, "\"T=\"0", "T=5"},
    {42, "0 ℃", "42 ℃"},
    {-5, "0;(0)", "(5)"},
    {5, "0;(0)", "5"},
    {0, "0;(0);'zero'", "zero"},
    {-0.2, "0;(0);'zero'", "zero"},
    {-5, "0;;'zero'", "-5"},
};

TEST(DisplayFormat, FormatsTheTableOfCases) {
    SetDecimalSeparator('.');
    for (const auto& c : formatCases)
        EXPECT_EQ(FormatDisplayNumber(c.value, c.format), c.expected) << c.value << " with " << c.format;
}

TEST(DisplayFormat, UsesTheUsersDecimalSeparator) {
    SetDecimalSeparator(',');
    EXPECT_EQ(FormatDisplayNumber(1.5, "#0.00"), "1,50");
    EXPECT_EQ(FormatDisplayNumber(-0.01, "#0.00"), "-0,01");
    SetDecimalSeparator('.');
}

TEST(DisplayFormat, ShowsNonFiniteValuesAsWords) {
    EXPECT_EQ(FormatDisplayNumber(std::numeric_limits<double>::infinity(), "#0"), "INF");
    EXPECT_EQ(FormatDisplayNumber(-std::numeric_limits<double>::infinity(), "#0"), "-INF");
    EXPECT_EQ(FormatDisplayNumber(std::numeric_limits<double>::quiet_NaN(), "#0"), "NAN");
}

} // namespace
