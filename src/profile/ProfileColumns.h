#pragma once

#include <string>

// Where a profile row keeps its segments: column 0 is the line name, columns 3k+1, 3k+2
// and 3k+3 the rate (℃/min), level (℃) and time (minutes) of segment k+1.
constexpr int SegmentCount = 8;

// The values of a segment, in the order of their columns.
enum class SegmentValueKind { Rate, Level, Time };
constexpr int ValuesPerSegment = 3;

// A profile transfer moves each value of each segment in an exchange of its own: step s is column s.
constexpr int TransferStepCount = SegmentCount * ValuesPerSegment;

constexpr int ColumnOf(int segment, SegmentValueKind kind) {
    return ValuesPerSegment * (segment - 1) + static_cast<int>(kind) + 1;
}
constexpr int RateColumn(int segment) {
    return ColumnOf(segment, SegmentValueKind::Rate);
}
constexpr int LevelColumn(int segment) {
    return ColumnOf(segment, SegmentValueKind::Level);
}
constexpr int TimeColumn(int segment) {
    return ColumnOf(segment, SegmentValueKind::Time);
}

// For any column from 1 on: a grid wider than the eight segments repeats the pattern in its
// extra columns.
constexpr int SegmentOfColumn(int column) {
    return (column - 1) / ValuesPerSegment + 1;
}
constexpr SegmentValueKind ValueKindOfColumn(int column) {
    return static_cast<SegmentValueKind>((column - 1) % ValuesPerSegment);
}

// The header row's name of a segment's column: "Rap-r1", "Tem-l1", "Tim-d1" for segment 1.
std::string SegmentColumnName(int column);
