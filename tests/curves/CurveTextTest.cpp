#include "curves/CurveText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> AllLines(std::string_view text) {
    LineReader reader(text);
    std::vector<std::string> lines;
    while (!reader.AtEnd())
        lines.emplace_back(reader.NextLine());
    return lines;
}

using Lines = std::vector<std::string>;

TEST(CurveText, EveryKindOfLineEndEndsOneLine) {
    EXPECT_EQ(AllLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("a\nb\n"), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("a\rb\r"), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("a\r\nb"), (Lines{"a", "b"})) << "the last line needs no end";
    EXPECT_EQ(AllLines("a\n\rb"), (Lines{"a", "", "b"})) << "LF CR ends a line and an empty one";
    EXPECT_EQ(AllLines("a\r\n\r\n\nb"), (Lines{"a", "", "", "b"}));
    EXPECT_EQ(AllLines(""), Lines{});
}

TEST(CurveText, TheReaderCountsTheLinesItReturned) {
    const std::string_view text = "a\r\n\nb\rc";
    LineReader reader(text);
    EXPECT_EQ(reader.LineNumber(), 0u);
    for (const std::size_t expected : {1u, 2u, 3u, 4u}) {
        reader.NextLine();
        EXPECT_EQ(reader.LineNumber(), expected);
    }
    EXPECT_TRUE(reader.AtEnd());
}

TEST(CurveText, AZeroByteEndsTheText) {
    using namespace std::string_literals;
    EXPECT_EQ(AllLines("a\r\nb\0c\r\nd\r\n"s), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("\0a\r\n"s), Lines{});
    const std::string text = "x"s + '\0';
    LineReader reader(text);
    EXPECT_EQ(reader.NextLine(), "x");
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(reader.NextLine(), "") << "past the end every line is empty";
}

TEST(CurveText, CellsAreTheRunsBetweenTabs) {
    struct Case {
        const char* line;
        std::vector<std::string_view> cells;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\tb", {"a", "b"}},
        {"a\tb\t", {"a", "b"}},       // a tab at the end starts no cell
        {"a\tb\t\t", {"a", "b", ""}}, // two trailing tabs: one empty cell
        {"\t", {""}},
        {"\tb", {"", "b"}},
        {" a \t b ", {" a ", " b "}}, // blanks stay
        {"a\t\tb", {"a", "", "b"}},
    };
    std::vector<std::string_view> cells{"stale"};
    for (const auto& c : cases) {
        SplitCells(c.line, cells);
        EXPECT_EQ(cells, c.cells) << '"' << c.line << '"';
    }
}

TEST(CurveText, AppendCellPutsOneTabBeforeEveryCellButTheFirst) {
    std::string line;
    AppendCell(line, 0, "Line1(X)");
    AppendCell(line, 1, "");
    AppendCell(line, 2, "25");
    EXPECT_EQ(line, "Line1(X)\t\t25");
}

TEST(CurveText, BlankCellsHoldOnlyBytesUpTo32) {
    EXPECT_TRUE(IsBlankCell(""));
    EXPECT_TRUE(IsBlankCell(" \x01\x1f "));
    EXPECT_FALSE(IsBlankCell(" 1 "));
    EXPECT_FALSE(IsBlankCell("\x7f"));
    EXPECT_FALSE(IsBlankCell("\xa1"));
}

} // namespace
