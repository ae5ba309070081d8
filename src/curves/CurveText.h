#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The line and cell routines of the curve file: tab-separated cells, one line per row.

// Appends the cell to the line, preceded by one tab unless it is the line's first (index 0).
void AppendCell(std::string& line, int index, std::string_view cell);

// Splits a text that comes block by block into its lines, without ever holding more of it
// than the block and one unfinished line. The text ends at its first zero byte, if it has
// one. CR LF, a lone CR and a lone LF each end one line (so LF CR ends a line and an empty
// one), also where a block boundary falls between the CR and the LF.
class LineSplitter {
public:
    // Hands every line the block completes, without its line end, to onLine. Returns false
    // once the text has ended at a zero byte: later blocks are no part of it.
    template <typename OnLine> bool Add(std::string_view block, OnLine&& onLine) {
        return Add(block, onLine, [](const char*, const char*) -> const char* { return nullptr; });
    }
    // The same, offering each line that starts in the block to takeLine(start, blockEnd) first,
    // before its end is searched: a reader that recognises the line handles it and returns where
    // it ends (its CR or LF, before blockEnd); otherwise it returns nullptr having done nothing,
    // and the line goes to onLine.
    template <typename OnLine, typename TakeLine>
    bool Add(std::string_view block, OnLine&& onLine, TakeLine&& takeLine);
    // Hands over the last line when the text does not end with a line end.
    template <typename OnLine> void Finish(OnLine&& onLine);
    // The number of the line handed over last, counted from 1 (0 before the first).
    std::size_t LineNumber() const { return lineNumber; }

private:
    std::string unfinished; // the start of a line that a later block ends
    bool afterCr = false;   // the last block ended with a CR, whose LF may open the next
    bool ended = false;
    std::size_t lineNumber = 0;
};

template <typename OnLine, typename TakeLine>
bool LineSplitter::Add(std::string_view block, OnLine&& onLine, TakeLine&& takeLine) {
    if (ended)
        return false;
    if (const void* zero = std::memchr(block.data(), '\0', block.size())) {
        block = block.substr(0, static_cast<std::size_t>(static_cast<const char*>(zero) - block.data()));
        ended = true;
    }
    const char* p = block.data();
    const char* const end = p + block.size();
    if (afterCr && p < end) {
        afterCr = false;
        if (*p == '\n')
            ++p;
    }
    // The next CR and the next LF are each searched once and remembered, so a text that
    // uses only one of them is still scanned once.
    const char* nextCr = nullptr;
    const char* nextLf = nullptr;
    const auto find = [end](const char* from, char c) {
        const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return found != nullptr ? static_cast<const char*>(found) : end;
    };
    // Past a line end: a CR and the LF right after it end one line.
    const auto pastLineEnd = [this, end](const char* lineEnd) {
        const char* next = lineEnd + 1;
        if (*lineEnd == '\r') {
            if (next == end)
                afterCr = true;
            else if (*next == '\n')
                ++next;
        }
        return next;
    };
    while (p < end) {
        if (unfinished.empty()) {
            if (const char* lineEnd = takeLine(p, end)) {
                ++lineNumber;
                p = pastLineEnd(lineEnd);
                continue;
            }
        }
        if (nextCr == nullptr || nextCr < p)
            nextCr = find(p, '\r');
        if (nextLf == nullptr || nextLf < p)
            nextLf = find(p, '\n');
        const char* lineEnd = std::min(nextCr, nextLf);
        if (lineEnd == end) {
            unfinished.append(p, end);
            break;
        }
        ++lineNumber;
        if (unfinished.empty()) {
            onLine(std::string_view(p, static_cast<std::size_t>(lineEnd - p)));
        } else {
            unfinished.append(p, lineEnd);
            onLine(std::string_view(unfinished));
            unfinished.clear();
        }
        p = pastLineEnd(lineEnd);
    }
    return !ended;
}

template <typename OnLine> void LineSplitter::Finish(OnLine&& onLine) {
    if (unfinished.empty())
        return;
    ++lineNumber;
    onLine(std::string_view(unfinished));
    unfinished.clear();
}

// Replaces cells with the runs between tabs: t tabs give t + 1 cells, except that a tab
// ending the line starts no further cell and an empty line has no cells. Cells keep
// their blanks. The cells point into the line.
void SplitCells(std::string_view line, std::vector<std::string_view>& cells);

// Empty or only blanks and control characters (bytes up to 32).
bool IsBlankCell(std::string_view cell);
