#pragma once

#include "curves/ChartData.h"
#include "curves/CurveFile.h"
#include "curves/ElapsedTime.h"
#include "recording/TickRow.h"
#include "support/FileBytes.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The row of the tick at that second of a recording.
inline TickRow RowAt(int second, std::optional<double> y1, std::optional<double> y2) {
    return {DaysFromSeconds(second), {y1, y2}};
}

// Adds the rows to the chart as a recording draws them.
inline void AddRows(ChartData& chart, const std::vector<TickRow>& rows) {
    for (const TickRow& row : rows)
        AddTickRow(chart, row);
}

// What SaveCurveFile writes for the chart of the rows (through "saved.Ps" in folder).
inline std::string SavedFor(const std::vector<TickRow>& rows, const std::filesystem::path& folder) {
    ChartData chart;
    AddRows(chart, rows);
    const std::filesystem::path path = folder / "saved.Ps";
    SaveCurveFile(chart, path.string());
    return ReadBytes(path);
}

// The names of the files in folder, in name order.
inline std::vector<std::string> FileNamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
