/*
 * Adds each channel's point at the row's X; a missing reading becomes a point at y 0 that is
 * marked null.
 */
#include "recording/TickRow.h"

#include "curves/ChartData.h"

void AddTickRow(ChartData& chart, const TickRow& row) {
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
        const std::optional<double> y = row.Y[static_cast<std::size_t>(channel)];
        const int index = chart.AddPoint(channel, row.X, y.value_or(0));
        if (!y)
            chart.SetPointNull(channel, index, true);
    }
}
