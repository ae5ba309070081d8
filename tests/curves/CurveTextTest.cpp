/*
 * Tests LineSplitter and the tab-separated cell helpers. LineSplitter takes text in blocks through
 * Add and hands each finished line to a callback. Finish hands over a last line that has no line
 * end. An optional take callback lets the caller consume a line straight from the block. The
 * helpers feed the same text in every block size, so no result may depend on where a block ends.
 * SplitCells, AppendCell and IsBlankCell are checked on single lines.
 */
#include "curves/CurveText.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Feeds the text in slices of blockSize bytes, where the last slice may be shorter. It stops once
// Add returns false, then calls Finish so that an unended last line still comes out.
Lines LinesInBlocks(std::string_view text, std::size_t blockSize) {
    LineSplitter splitter;
    Lines lines;
    const auto add = [&lines](std::string_view line) { lines.emplace_back(line); };
    for (std::size_t at = 0; at < text.size(); at += blockSize)
        if (!splitter.Add(text.substr(at, blockSize), add))
            break;
    splitter.Finish(add);
    return lines;
}

// The lines of the text, which must come out the same wherever the block boundaries fall
// (between a CR and its LF too).
Lines AllLines(std::string_view text) {
    // Clamping the size to at least 1 keeps the loop in LinesInBlocks advancing. For "" that loop
    // never runs, and only Finish is called.
    const Lines whole = LinesInBlocks(text, std::max<std::size_t>(text.size(), 1));
    // Each size from 1 up to size-1 must match the whole-text result. For example, "a\r\nb" in
    // blocks of 2 arrives as "a\r" then "\nb", so the splitter must hold the CR until it learns
    // whether an LF follows.
    for (std::size_t blockSize = 1; blockSize < text.size(); ++blockSize)
        EXPECT_EQ(LinesInBlocks(text, blockSize), whole) << "in blocks of " << blockSize;
    return whole;
}

TEST(CurveText, EveryKindOfLineEndEndsOneLine) {
    EXPECT_EQ(AllLines("a\r\nb\r\n"), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("a\nb\n"), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("a\rb\r"), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("a\r\nb"), (Lines{"a", "b"})) << "the last line needs no end";
    EXPECT_EQ(AllLines("a\n\rb"), (Lines{"a", "", "b"})) << "LF CR ends a line and an empty one";
    EXPECT_EQ(AllLines("a\r\n\r\n\nb"), (Lines{"a", "", "", "b"}));
    // A lone CR ends "ab", and the CR LF after it ends an empty line, not a second half of the
    // same end.
    EXPECT_EQ(AllLines("ab\r\r\ncd\n\nef"), (Lines{"ab", "", "cd", "", "ef"}));
    EXPECT_EQ(AllLines(""), Lines{});
}

TEST(CurveText, TheSplitterCountsTheLinesItHandedOver) {
    const std::string_view text = "a\r\n\nb\rc";
    LineSplitter splitter;
    EXPECT_EQ(splitter.LineNumber(), 0u);
    std::vector<std::size_t> numbers;
    const auto add = [&](std::string_view) { numbers.push_back(splitter.LineNumber()); };
    splitter.Add(text.substr(0, 4), add);
    splitter.Add(text.substr(4), add);
    splitter.Finish(add);
    EXPECT_EQ(numbers, (std::vector<std::size_t>{1, 2, 3, 4}));
}

// A reader that takes the lines starting with 'T' whose end it sees (never the rest of a line
// begun in an earlier block): the lines, their numbers and
// the text after them come out as without it, wherever the blocks end.
TEST(CurveText, LinesTakenByTheReaderCountAndEndAsTheOthers) {
    using namespace std::string_literals;
    const std::string text = "a\r\nxT\r\nT1\r\nT2\nb\rT3\r\r\nT4\n\rT5"s;
    const Lines expected = {"a", "xT", "T1", "T2", "b", "T3", "", "T4", "", "T5"};
    for (std::size_t blockSize = 1; blockSize <= text.size(); ++blockSize) {
        SCOPED_TRACE(blockSize);
        LineSplitter splitter;
        Lines lines;
        std::vector<std::size_t> numbers;
        std::size_t taken = 0;
        const auto add = [&](std::string_view line) {
            lines.emplace_back(line);
            numbers.push_back(splitter.LineNumber());
        };
        // Gets a line start inside the current block and the block end. It returns nullptr to
        // decline the line, or the line's end to consume it. Lines whose end lies beyond the block
        // are declined. LineNumber still counts only lines already handed over, so a taken line is
        // numbered LineNumber()+1. The expected 1 to 10 shows the splitter counts taken lines as
        // well.
        const auto take = [&](const char* p, const char* end) -> const char* {
            if (*p != 'T')
                return nullptr;
            const char* lineEnd = p;
            while (lineEnd < end && *lineEnd != '\r' && *lineEnd != '\n')
                ++lineEnd;
            if (lineEnd == end)
                return nullptr;
            lines.emplace_back(p, static_cast<std::size_t>(lineEnd - p));
            numbers.push_back(splitter.LineNumber() + 1);
            ++taken;
            return lineEnd;
        };
        for (std::size_t at = 0; at < text.size(); at += blockSize)
            splitter.Add(std::string_view(text).substr(at, blockSize), add, take);
        splitter.Finish(add);
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(numbers, (std::vector<std::size_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        // Only with the whole text in one block are T1 to T4 all offered with their ends in view.
        // "xT" does not start with 'T', and "T5" has no end, so it comes from Finish.
        if (blockSize == text.size()) {
            EXPECT_EQ(taken, 4u) << "every line whose end is in the block is offered";
        }
    }
}

TEST(CurveText, AZeroByteEndsTheText) {
    using namespace std::string_literals;
    // Everything from the zero byte on is dropped, even the rest of the line "b\0c".
    EXPECT_EQ(AllLines("a\r\nb\0c\r\nd\r\n"s), (Lines{"a", "b"}));
    EXPECT_EQ(AllLines("\0a\r\n"s), Lines{});
    EXPECT_EQ(AllLines("x"s + '\0'), Lines{"x"});
    LineSplitter splitter;
    Lines lines;
    const auto add = [&lines](std::string_view line) { lines.emplace_back(line); };
    // Add returns false once it meets a zero byte. It keeps returning false for every later block.
    EXPECT_FALSE(splitter.Add("x\0y"s, add));
    EXPECT_FALSE(splitter.Add("z\r\n", add)) << "later blocks are no part of the text";
    splitter.Finish(add);
    EXPECT_EQ(lines, Lines{"x"});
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
    // Starts with a stale entry to show that SplitCells replaces the vector's contents rather than
    // appending to them.
    std::vector<std::string_view> cells{"stale"};
    for (const auto& c : cases) {
        SplitCells(c.line, cells);
        EXPECT_EQ(cells, c.cells) << '"' << c.line << '"';
    }
}

// Index 0 adds no tab, and indexes 1 and 2 add one tab each. That is why the empty second cell
// shows as two tabs in a row.
TEST(CurveText, AppendCellPutsOneTabBeforeEveryCellButTheFirst) {
    std::string line;
    AppendCell(line, 0, "Line1(X)");
    AppendCell(line, 1, "");
    AppendCell(line, 2, "25");
    EXPECT_EQ(line, "Line1(X)\t\t25");
}

// Bytes 1 to 32 count as blank, while 0x7F and the byte 0xA1 do not.
TEST(CurveText, BlankCellsHoldOnlyBytesUpTo32) {
    EXPECT_TRUE(IsBlankCell(""));
    EXPECT_TRUE(IsBlankCell(" \x01\x1f "));
    EXPECT_FALSE(IsBlankCell(" 1 "));
    EXPECT_FALSE(IsBlankCell("\x7f"));
    EXPECT_FALSE(IsBlankCell("\xa1"));
}

} // namespace
