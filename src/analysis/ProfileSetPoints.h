#pragma once

#include <vector>

class GridModel;

// A corner of a profile's set-point curve: seconds from the start, degrees Celsius.
struct SetPoint {
    double Seconds;
    double Temperature;
};

// The set-point curve of the profile in a grid row, starting at startTemperature at 0 s.
// Each segment in turn ramps at its rate (degrees per minute) to its level, then holds the
// level for its time (minutes); a rate of 0.00 jumps to the level at once. A negative rate
// (the end mark -0.01), an empty cell, a cell that is no number, a negative time or the
// end of the eight segments ends the profile. A row that is no profile row gives the start only.
std::vector<SetPoint> ProfileSetPoints(const GridModel& grid, int row, double startTemperature);
