#include "curves/CurveText.h"

#include <algorithm>
#include <cstring>

void AppendCell(std::string& line, int index, std::string_view cell) {
    if (index != 0)
        line += '\t';
    line += cell;
}

LineReader::LineReader(std::string_view text)
    : text(text.substr(0, text.find('\0'))), nextCr(Find('\r', 0)), nextLf(Find('\n', 0)) {}

std::string_view LineReader::NextLine() {
    ++lineNumber;
    const std::size_t start = position;
    const std::size_t size = text.size();
    // The next CR and the next LF are each searched once and remembered, so a text that
    // uses only one of them is still scanned once.
    if (nextCr < start)
        nextCr = Find('\r', start);
    if (nextLf < start)
        nextLf = Find('\n', start);
    position = std::min(nextCr, nextLf);
    const std::string_view line = text.substr(start, position - start);
    if (position < size && text[position] == '\r')
        ++position;
    if (position < size && text[position] == '\n')
        ++position;
    return line;
}

std::size_t LineReader::LineCountEstimate() const {
    const auto count = [this](char end) {
        std::size_t ends = 0;
        for (std::size_t at = Find(end, 0); at < text.size(); at = Find(end, at + 1))
            ++ends;
        return ends;
    };
    const std::size_t lf = count('\n');
    return (lf != 0 ? lf : count('\r')) + 1;
}

std::size_t LineReader::Find(char c, std::size_t from) const {
    if (from >= text.size())
        return text.size();
    const void* found = std::memchr(text.data() + from, c, text.size() - from);
    return found == nullptr ? text.size()
                            : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

void SplitCells(std::string_view line, std::vector<std::string_view>& cells) {
    cells.clear();
    const char* cell = line.data();
    const char* const end = cell + line.size();
    while (cell < end) {
        const void* tab = std::memchr(cell, '\t', static_cast<std::size_t>(end - cell));
        const char* cellEnd = tab != nullptr ? static_cast<const char*>(tab) : end;
        cells.emplace_back(cell, static_cast<std::size_t>(cellEnd - cell));
        cell = cellEnd + 1;
    }
}

bool IsBlankCell(std::string_view cell) {
    for (const char c : cell)
        if (static_cast<unsigned char>(c) > 32)
            return false;
    return true;
}
