#pragma once

// Where a profile row keeps its segments: column 0 is the line name, columns 3k+1, 3k+2
// and 3k+3 the rate (℃/min), level (℃) and time (minutes) of segment k+1.
constexpr int SegmentCount = 8;

constexpr int RateColumn(int segment) {
    return 3 * (segment - 1) + 1;
}
constexpr int LevelColumn(int segment) {
    return 3 * (segment - 1) + 2;
}
constexpr int TimeColumn(int segment) {
    return 3 * (segment - 1) + 3;
}
