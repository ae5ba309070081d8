#pragma once

#include "curves/ChartData.h"
#include "curves/ElapsedTime.h"
#include "recording/TickRow.h"

#include <cstddef>
#include <optional>
#include <vector>

// The row of the tick at that second of a recording.
inline TickRow RowAt(int second, std::optional<double> y1, std::optional<double> y2) {
    return {DaysFromSeconds(second), {y1, y2}};
}

// Adds the rows to the chart as a recording draws them: a point per line per row at the
// row's X, a null point where the line had no reading.
inline void AddRows(ChartData& chart, const std::vector<TickRow>& rows) {
    for (const TickRow& row : rows) {
        for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
            const std::optional<double> y = row.Y[static_cast<std::size_t>(channel)];
            const int index = chart.AddPoint(channel, row.X, y.value_or(0));
            if (!y)
                chart.SetPointNull(channel, index, true);
        }
    }
}
