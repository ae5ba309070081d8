#include "profile/TextCollation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

struct CollationCase {
    const char* a;
    const char* b;
    int expected; // -1: a first, 0: equal, 1: b first
};

const CollationCase collationCases[] = {
    {"1 0=9", "10 0=9", -1},     // a blank before a digit
    {"1=#0.00", "10=#0.00", -1}, // punctuation before a digit
    {"9 0=9", "10 0=9", 1},      // numbers in text order
    {"2", "19", 1},              //
    {"1", "A", -1},              // digits before letters
    {"Z", "a1", 1},              // letters without regard to case
    {"Grid", "grid", 0},         // equal but for case
    {"GRID", "Grid", 0},         //
    {"Sort", "SortColumn", -1},  // a prefix first
    {"SortIndicator", "SortIndicatorColor", -1},
    {"Cell.Font.Size", "Cell.TextAlignment", -1},
    {"Col.Font.Size", "Col.Format", -1},
    {"Cell.Font.Size", "Col.Font.Size", -1},
    {"EditColor", "EditControlOptions", -1},
    {"EditFontColor", "EditorOptions", -1},
    {" ", "!", -1},            // a blank before punctuation
    {"-", "0", -1},            //
    {"z", "\xe4\xb8\xad", -1}, // beyond ASCII after the letters
    {"", "", 0},
    {"", "a", -1},
};

TEST(TextCollation, OrdersByTheTableOfCases) {
    for (const auto& c : collationCases) {
        EXPECT_EQ(Sign(CompareCollated(c.a, c.b)), c.expected) << "'" << c.a << "' vs '" << c.b << "'";
        EXPECT_EQ(Sign(CompareCollated(c.b, c.a)), -c.expected) << "'" << c.b << "' vs '" << c.a << "'";
    }
}

TEST(TextCollation, SortsTheTableFileSectionNamesAsTheFileHoldsThem) {
    std::vector<std::string> names = {
        "Value",         "RowHeights",         "PrintHeader",       "PrintFooter",
        "Grid",          "Col.Width",          "Col.TextAlignment", "Col.Format",
        "Col.Font.Size", "Cell.TextAlignment", "Cell.Font.Size"};
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end(), CollatedLess{});
    std::reverse(names.begin(), names.end());
    EXPECT_EQ(sorted, names);
}

} // namespace
