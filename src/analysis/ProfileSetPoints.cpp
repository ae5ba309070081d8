/*
 * Turns a grid row's segment cells into the corner points of its set-point curve, reading each
 * cell through the text the grid shows.
 */
#include "analysis/ProfileSetPoints.h"

#include "base/NumberText.h"
#include "profile/GridModel.h"
#include "profile/ProfileColumns.h"

#include <cmath>
#include <optional>

namespace {

// The cell as the grid shows it (and a download sends it), read as a number.
std::optional<double> CellNumber(const GridModel& grid, int col, int row) {
    if (col >= grid.ColCount())
        return std::nullopt;
    const std::optional<double> number = TryTextToFloat(grid.DisplayText(col, row));
    // Infinite or NaN text counts as missing, so it ends the profile.
    if (number && !std::isfinite(*number))
        return std::nullopt;
    return number;
}

} // namespace

std::vector<SetPoint> ProfileSetPoints(const GridModel& grid, int row, double startTemperature) {
    std::vector<SetPoint> curve{{0, startTemperature}};
    if (row < grid.FixedRows() || row >= grid.RowCount())
        return curve;
    double seconds = 0;
    double temperature = startTemperature;
    for (int segment = 1; segment <= SegmentCount; ++segment) {
        const std::optional<double> rate = CellNumber(grid, RateColumn(segment), row);
        const std::optional<double> level = CellNumber(grid, LevelColumn(segment), row);
        const std::optional<double> minutes = CellNumber(grid, TimeColumn(segment), row);
        if (!rate || *rate < 0 || !level || !minutes || *minutes < 0)
            break;
        // Ramp time is the distance over the rate, in either direction: from 25 to 125 at 2 per
        // minute takes 100 / 2 * 60 = 3000 s. A rate of 0 adds no time, so the curve steps.
        if (*rate > 0)
            seconds += std::fabs(*level - temperature) / *rate * 60;
        temperature = *level;
        curve.push_back({seconds, temperature});
        // A hold of 0 adds no second point at the same place.
        if (*minutes > 0) {
            seconds += *minutes * 60;
            curve.push_back({seconds, temperature});
        }
    }
    return curve;
}
