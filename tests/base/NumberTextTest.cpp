/*
 * Tests FloatToText, TryTextToFloat and TextToFloat with the global decimal separator set through
 * SetDecimalSeparator. As the cases show, the writer keeps 15 significant digits and uses the
 * fixed form for decimal exponents from -4 to 14, otherwise "E" with no '+' and no leading zeros.
 * Halves round up on the double's exact binary value. The reader accepts surrounding spaces and
 * tabs, a sign, the current separator and an exponent, and rejects all else: TryTextToFloat gives
 * nullopt and TextToFloat throws EConvertError. A random sample checks the digits against snprintf
 * and checks that each text reads back.
 */
#include "base/NumberText.h"
#include "base/Exception.h"
#include "base/FormatSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

// Every test starts and ends with the usual '.' separator.
class NumberText : public ::testing::Test {
protected:
    // The separator is global state, so it is reset both before and after each test; a test that
    // switches to ',' cannot leak into the next one.
    void SetUp() override { SetDecimalSeparator('.'); }
    void TearDown() override { SetDecimalSeparator('.'); }
};

struct TextCase {
    double value;
    const char* text;
};

TEST_F(NumberText, WritesTheFormsOfTheGeneralRule) {
    // 1e15 has exponent 15, beyond 14, so it becomes "1E15", while 999999999999999 has exponent 14
    // and stays fixed. Likewise 0.0001, with exponent -4, is the smallest fixed form.
    const TextCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {25.0, "25"},
        {0.5, "0.5"},
        {10.0 / 86400, "0.000115740740740741"},
        {3600.0 / 86400, "0.0416666666666667"},
        {1.0 / 86400, "1.15740740740741E-5"},
        {1e15, "1E15"},
        {2.0 / 86400, "2.31481481481481E-5"},
        {3.0 / 86400, "3.47222222222222E-5"},
        {20.0 / 86400, "0.000231481481481481"},
        {-25.5, "-25.5"},
        {-1.0 / 86400, "-1.15740740740741E-5"},
        {235.0, "235"},
        {100.0, "100"},
        {0.1, "0.1"},
        {1234.5, "1234.5"},
        {0.0001, "0.0001"},     // smallest fixed form
        {0.0000999, "9.99E-5"}, // just below it
        {999999999999999.0, "999999999999999"},
        {123456789012.25, "123456789012.25"},
        {123456789012345678.0, "1.23456789012346E17"},
        {1e100, "1E100"},
        {1.5e-300, "1.5E-300"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308"},
        // Rounding carries into a new leading digit, and the notation follows the new exponent.
        {999999999999999.9, "1E15"},
        {0.99999999999999994, "1"},
        {std::nextafter(0.0001, 0.0), "0.0001"},
    };
    // Each value is written with the separator '.' set in SetUp.
    for (const auto& c : cases)
        EXPECT_EQ(FloatToText(c.value), c.text) << "value " << c.value;
}

// Exact ties at the 16th digit go up, where printf's correct rounding would go to even;
// a value just below a tie goes down even though its shortest text ends in 5.
TEST_F(NumberText, RoundsHalfUpOnTheExactBinaryValue) {
    // 1000000000000005 has 16 digits ending in an exact 5. Half up turns 100000000000000|5 into
    // 100000000000001, giving "1.00000000000001E15", where correct rounding to even keeps ...000.
    const TextCase cases[] = {
        {1000000000000005.0, "1.00000000000001E15"},     // printf: 1.00000000000000e+15
        {1000000000000025.0, "1.00000000000003E15"},     // printf: 1.00000000000002e+15
        {std::ldexp(1.0, -22), "2.38418579101563E-7"},   // exactly 2.384185791015625E-7
        {-std::ldexp(1.0, -22), "-2.38418579101563E-7"}, // the magnitude rounds, then the sign
        {2.664622544877155, "2.66462254487715"},         // exactly 2.66462254487715499706...
        {7.854888877799745, "7.85488887779974"},         // exactly 7.85488887779974476188...
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToText(c.value), c.text) << "value " << c.value;

    char printed[64];
    // snprintf rounds this tie to even, which proves the first case really tells the two rules
    // apart.
    std::snprintf(printed, sizeof printed, "%.14e", 1000000000000005.0);
    EXPECT_STREQ(printed, "1.00000000000000e+15") << "the tie case must differ from half-to-even";
}

// True when the value's exact digits are 15 digits, a 5 and nothing more.
bool IsTieAtTheSixteenthDigit(double magnitude) {
    // "%.60e" puts the first digit at index 0 and the point at 1, so index 16 holds the 16th
    // significant digit and indices 17 to 61 hold the rest of the 60 fraction digits.
    char exact[96];
    std::snprintf(exact, sizeof exact, "%.60e", magnitude);
    if (exact[16] != '5')
        return false;
    for (int i = 17; i < 62; ++i)
        if (exact[i] != '0')
            return false;
    return true;
}

// printf rounds correctly; it agrees with half up except at exact ties, where the value just
// above the tie gives the half-up digits. Its digits and exponent are the independent answer.
TEST_F(NumberText, AgreesWithCorrectRoundingAndReadsBackForRandomDoubles) {
    // Random 64-bit patterns are taken as doubles, so every exponent and subnormals turn up.
    // Infinities, NaN and zero are skipped.
    int ties = 0;
    std::mt19937_64 random(20240601);
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int i = 0; i < 100000; ++i) {
        double value = 0;
        const std::uint64_t pattern = bits(random);
        std::memcpy(&value, &pattern, sizeof value);
        if (!std::isfinite(value) || value == 0)
            continue;
        const std::string text = FloatToText(value);

        double rounded = std::fabs(value);
        // For an exact tie the next larger double is printed instead, so snprintf's correct
        // rounding yields the half-up digits FloatToText must give.
        if (IsTieAtTheSixteenthDigit(rounded)) {
            ++ties;
            rounded = std::nextafter(rounded, HUGE_VAL);
        }
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.14e", rounded);
        // The mantissa's digits are kept without the point and trailing zeros; for example
        // "1.50000000000000e-05" becomes "15".
        std::string mantissa(printed, std::strchr(printed, 'e'));
        mantissa.erase(1, 1); // the point
        while (mantissa.size() > 1 && mantissa.back() == '0')
            mantissa.pop_back();
        const int exponent = std::atoi(std::strchr(printed, 'e') + 1);
        std::string digitsOfText;
        for (char c : text)
            if (c >= '0' && c <= '9')
                digitsOfText += c;
        // In the scientific form the exponent's digits are dropped from the end:
        // "1.15740740740741E-5" gives 1157407407407415, which loses its final 5. In the fixed form
        // leading zeros are stripped, so "0.0001" gives "1".
        if (exponent < -4 || exponent > 14) // the scientific form ends in its exponent's digits
            digitsOfText.resize(digitsOfText.size() - std::to_string(std::abs(exponent)).size());
        else
            digitsOfText.erase(0, digitsOfText.find_first_not_of('0'));
        while (digitsOfText.size() > 1 && digitsOfText.back() == '0')
            digitsOfText.pop_back();
        ASSERT_EQ(digitsOfText, mantissa) << text << " for " << printed;

        const auto back = TryTextToFloat(text);
        ASSERT_TRUE(back.has_value()) << text;
        // The value must read back within 5e-15 of its magnitude, and writing it again must give
        // the same text.
        ASSERT_LE(std::fabs(*back - value), std::fabs(value) * 5e-15) << text;
        ASSERT_EQ(FloatToText(*back), text) << "15 digits survive the trip";
    }
    // At least one tie in the sample means the nextafter branch was really exercised.
    EXPECT_GT(ties, 0) << "the sample holds ties too";
}

TEST_F(NumberText, UsesTheUsersDecimalSeparator) {
    SetDecimalSeparator(',');
    EXPECT_EQ(FloatToText(0.5), "0,5");
    EXPECT_EQ(FloatToText(1.0 / 86400), "1,15740740740741E-5");
    EXPECT_EQ(FloatToText(25), "25");
    EXPECT_EQ(TryTextToFloat("0,5"), 0.5);
    EXPECT_EQ(TryTextToFloat(" -1,5e2 "), -150.0);
    // With ',' set, a point is no longer accepted as the separator.
    EXPECT_EQ(TryTextToFloat("0.5"), std::nullopt) << "the point is no separator now";
    EXPECT_EQ(TryTextToFloat(FloatToText(3600.0 / 86400)), 0.0416666666666667);
}

struct ParseCase {
    const char* text;
    double value;
};

TEST_F(NumberText, ReadsEveryValidForm) {
    // These cases cover surrounding spaces and tabs, a sign, a point with no digits before or
    // after it, and an exponent with or without a sign.
    const ParseCase cases[] = {
        {"25", 25},
        {" 25 ", 25},
        {"\t25\t", 25},
        {"+5", 5},
        {"-5", -5},
        {".5", 0.5},
        {"5.", 5},
        {"-.5", -0.5},
        {"+.5e1", 5},
        {"1e5", 1e5},
        {"1E+5", 1e5},
        {"1e-5", 1e-5},
        {"  -1.5E3  ", -1500},
        {"007", 7},
        {"0.000115740740740741", 0.000115740740740741},
        {"1.15740740740741E-5", 1.15740740740741E-5},
        {"0", 0},
    };
    for (const auto& c : cases) {
        const auto value = TryTextToFloat(c.text);
        ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(*value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(TextToFloat(c.text), c.value);
    }
}

TEST_F(NumberText, RejectsEverythingElse) {
    // "1,000" fails because ',' is not the separator here. "25\r" fails because only spaces and
    // tabs are trimmed. "\x01" and "5" are split into two literals so that the escape ends before
    // the 5. "1e400" fails for being too large.
    const char* const cases[] = {"",
                                 " ",
                                 "INF",
                                 "inf",
                                 "NaN",
                                 "1,000",
                                 " Null",
                                 "Null",
                                 "1e",
                                 "1e+",
                                 "+",
                                 "-",
                                 ".",
                                 "1.2.3",
                                 "0x10",
                                 "1 2",
                                 "--1",
                                 "+-1",
                                 "e5",
                                 "1e5.5",
                                 "5-",
                                 "1e400",
                                 "25\r",
                                 "\x01"
                                 "5",
                                 "１"};
    for (const char* text : cases) {
        EXPECT_EQ(TryTextToFloat(text), std::nullopt) << '"' << text << '"';
        try {
            TextToFloat(text);
            ADD_FAILURE() << "no error for \"" << text << '"';
        } catch (const EConvertError& error) {
            // The message puts the rejected text in single quotes.
            EXPECT_EQ(error.Message(), std::string("'") + text + "' is not a valid floating point value");
        }
    }
}

// Every text the writer can produce reads back, also at the ends of a double's range; a text
// below the smallest subnormal reads as the nearest value, a zero of its sign, as strtod gives it;
// one above the largest double up to that double's 15-digit text reads as the largest double.
TEST_F(NumberText, ReadsTextsBeyondADoublesRangeByOneRule) {
    constexpr double largest = std::numeric_limits<double>::max();
    constexpr double smallest = std::numeric_limits<double>::denorm_min();
    // The smallest subnormal is about 4.94E-324, and half of it is about 2.47E-324. So "3E-324"
    // reads as the smallest subnormal and "2E-324" reads as zero. Texts above the largest double,
    // up to its 15-digit text "1.79769313486232E308", read as that largest double.
    const ParseCase cases[] = {
        {"1.79769313486232E308", largest},
        {"-1.79769313486232E308", -largest},
        {"1.797693134862320000E308", largest},
        {"179769313486232E294", largest},
        {"0.000179769313486232E312", largest},
        {"1.7976931348623158E308", largest}, // within range: rounds to the largest double itself
        {"1.7976931348623157E308", largest},
        {"4.94065645841247E-324", smallest},
        {"3E-324", smallest},
        {"-3E-324", -smallest},
        {"2E-324", 0.0},
        {"1E-400", 0.0},
        {"0.0000001E-320", 0.0},
        {"1E-99999999999999999999", 0.0},
    };
    for (const auto& c : cases) {
        const auto value = TryTextToFloat(c.text);
        ASSERT_TRUE(value.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(*value, c.value) << '"' << c.text << '"';
    }
    // An underflow to zero keeps the text's sign.
    EXPECT_FALSE(std::signbit(*TryTextToFloat("1E-400")));
    EXPECT_TRUE(std::signbit(*TryTextToFloat("-1E-400")));

    const char* const tooLarge[] = {
        "1.797693134862321E308",  "-1.797693134862321E308", "1.8E308", "2E308", "1E309",
        "1E99999999999999999999", "179769313486233E294"};
    for (const char* text : tooLarge) {
        EXPECT_EQ(TryTextToFloat(text), std::nullopt) << text;
        EXPECT_THROW(TextToFloat(text), EConvertError) << text;
    }

    SetDecimalSeparator(',');
    // The 15-digit limit for large values holds with ',' as the separator too.
    EXPECT_EQ(TryTextToFloat("1,79769313486232E308"), largest);
    EXPECT_EQ(TryTextToFloat("1,79769313486233E308"), std::nullopt);
}

TEST_F(NumberText, TheExtremesThatAreWrittenReadBack) {
    constexpr double largest = std::numeric_limits<double>::max();
    const struct {
        double value;
        const char* text;
        double readBack;
    } cases[] = {
        {largest, "1.79769313486232E308", largest},
        {-largest, "-1.79769313486232E308", -largest},
        {std::nextafter(largest, 0.0), "1.79769313486232E308", largest},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324",
         std::numeric_limits<double>::denorm_min()},
        {std::numeric_limits<float>::max(), "3.40282346638529E38", 3.40282346638529E38},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToText(c.value), c.text);
        EXPECT_EQ(TryTextToFloat(FloatToText(c.value)), c.readBack) << c.text;
    }
}

} // namespace
