#pragma once

#include "curves/ChartData.h"

#include <exception>
#include <optional>
#include <string>

// Opening a curve file for viewing: the chart's points are replaced by the file's, but
// only once the file has given at least one point. A file that cannot be opened, or
// that holds no point at all (empty, binary, UTF-16), raises and leaves the chart as it
// was ("Error Loading Data - <path> holds no curve data" when nothing else failed). A
// file that fails part-way still replaces the points with those read before the error and
// returns that error, for the caller to raise once it has taken note of the new curves
// (null when the whole file was read). When the points are replaced and restartYAxis is
// given, the temperature axis is first set to it and then follows the file's points.
[[nodiscard]] std::exception_ptr OpenCurveFile(ChartData& chart, const std::string& path,
                                               const std::optional<AxisWindow>& restartYAxis = std::nullopt);

// Reads a curve file into the chart as Open does, for the command-line modes: raises every error
// Open reports, the one of a file that holds no curve data and a failure part-way included.
void LoadCurveFileAsOpen(ChartData& chart, const std::string& path);
