#pragma once

#include "profile/GridModel.h"

// Lays out the profile grid after the table file was read: column widths, alignments and formats,
// the header row's height, fonts and texts. Assumes 25 columns: with fewer, setting a header text
// beyond the last column raises ERangeError "Grid index out of range", ending the layout there.
void ApplyProfileLayout(GridModel& grid);
