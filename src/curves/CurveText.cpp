/*
 * Joins the curve file's tab-separated cells, splits them back into views and tells blank ones.
 */
#include "curves/CurveText.h"

#include <algorithm>
#include <cstring>

void AppendCell(std::string& line, int index, std::string_view cell) {
    if (index != 0)
        line += '\t';
    line += cell;
}

void SplitCells(std::string_view line, std::vector<std::string_view>& cells) {
    cells.clear();
    const char* cell = line.data();
    const char* const end = cell + line.size();
    // The loop stops once cell reaches end, so a tab that ends the line starts no empty cell, and
    // an empty line gives none.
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
