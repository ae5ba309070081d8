#pragma once

#include <string>
#include <string_view>
#include <vector>

// The line and cell routines of the curve file: tab-separated cells, one line per row.

// Appends the cell to the line, preceded by one tab unless it is the line's first (index 0).
void AppendCell(std::string& line, int index, std::string_view cell);

// Reads a text line by line. The text ends at its first zero byte, if it has one.
// CR LF, a lone CR and a lone LF each end one line (so LF CR ends a line and an empty one).
class LineReader {
public:
    explicit LineReader(std::string_view text);
    // The reader keeps a view of the text: a temporary would be gone before the first line.
    explicit LineReader(std::string&&) = delete;
    bool AtEnd() const { return position == text.size(); }
    // The next line without its line end; an empty line at the end of the text.
    std::string_view NextLine();
    // The number of the line NextLine returned last, counted from 1 (0 before the first).
    std::size_t LineNumber() const { return lineNumber; }
    // About the number of lines: the LF line ends, or the CR ones in a text without LF
    // (exact for CR LF, LF and CR texts).
    std::size_t LineCountEstimate() const;

private:
    std::size_t Find(char c, std::size_t from) const;

    std::string_view text;
    std::size_t position = 0;
    std::size_t nextCr = 0;
    std::size_t nextLf = 0;
    std::size_t lineNumber = 0;
};

// Replaces cells with the runs between tabs: t tabs give t + 1 cells, except that a tab
// ending the line starts no further cell and an empty line has no cells. Cells keep
// their blanks. The cells point into the line.
void SplitCells(std::string_view line, std::vector<std::string_view>& cells);

// Empty or only blanks and control characters (bytes up to 32).
bool IsBlankCell(std::string_view cell);
