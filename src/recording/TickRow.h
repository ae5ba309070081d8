#pragma once

#include <array>
#include <optional>

class ChartData;

// One recording tick as a line of both curves: the tick's time (days) and each line's
// temperature, none where the line has a null point because no reading came.
struct TickRow {
    double X = 0;
    std::array<std::optional<double>, 2> Y;
};

// Adds the row to the chart as the recording draws it: a point per line at the row's X, a null
// point (the line breaks there) where the line has no reading.
void AddTickRow(ChartData& chart, const TickRow& row);
