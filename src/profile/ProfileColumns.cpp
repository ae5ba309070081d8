/*
 * Builds a segment column's header name from its value kind and segment number.
 */
#include "profile/ProfileColumns.h"

std::string SegmentColumnName(int column) {
    static const char* const prefixes[] = {"Rap-r", "Tem-l", "Tim-d"};
    return prefixes[static_cast<int>(ValueKindOfColumn(column))] + std::to_string(SegmentOfColumn(column));
}
