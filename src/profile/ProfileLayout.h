#pragma once

#include "profile/GridModel.h"
#include "profile/ProfileColumns.h"

// The line name and the rate, level and time of the meter's eight segments.
constexpr int ProfileColumnCount = 1 + SegmentCount * ValuesPerSegment;

// Lays out the profile grid after the table file was read: column widths, alignments and formats,
// the header row's height, fonts and texts. A grid of fewer than 25 columns is first widened to
// 25, keeping every cell; a wider one keeps its extra columns.
void ApplyProfileLayout(GridModel& grid);
