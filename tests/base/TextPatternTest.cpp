#include "base/TextPattern.h"

#include <gtest/gtest.h>

namespace {

TEST(TextPattern, FillsEachNumberWithItsArgumentInOnePass) {
    const struct {
        const char* pattern;
        std::vector<std::string> arguments;
        const char* filled;
    } cases[] = {
        {"Profile '%1' sent: %2 segments", {"A", "8"}, "Profile 'A' sent: 8 segments"},
        // The order of the numbers is the translation's, not the arguments'.
        {"%2 个分段：%1", {"A", "8"}, "8 个分段：A"},
        // An argument's own "%2" is not filled again.
        {"%1 (%2)", {"run%2.Ps", "x"}, "run%2.Ps (x)"},
        // A number without its argument, a lone "%" and "%0" stay.
        {"%1 %3 %0 100%", {"a"}, "a %3 %0 100%"},
        {"%", {}, "%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(FillPattern(c.pattern, c.arguments), c.filled);
    }
    EXPECT_EQ((TextPattern{UiText("Test", "row %1"), {"5"}}).Filled(), "row 5");
}

TEST(TextPattern, AValueAsItStandsKeepsEveryCharacter) {
    for (const char* value : {"", "Lead-free 217", "50 %1 off", "100%", "温度"})
        EXPECT_EQ(AsItStands(value).Filled(), value);
}

} // namespace
