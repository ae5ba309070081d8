/*
 * Opens a curve file by loading it into a separate chart first, and copies the points into the
 * caller's chart only once at least one point was read. A failed or empty load therefore leaves
 * that chart as it was. OpenCurveFile holds a load error and either rethrows it (no points read)
 * or returns it after the copy. LoadCurveFileAsOpen rethrows whatever OpenCurveFile returns.
 */
#include "curves/CurveFileOpen.h"

#include "base/Exception.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"

#include <exception>

namespace {

bool HasPoints(const ChartData& chart) {
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel)
        if (chart.PointCount(channel) != 0)
            return true;
    return false;
}

// Replaces the chart's points by the loaded ones, point by point, so that the axes
// follow them exactly as they follow a load into the chart itself.
void ReplacePoints(ChartData& chart, const ChartData& loaded, const std::optional<AxisWindow>& restartYAxis) {
    RepaintHold hold(chart);
    // The axis is set before any point is added, so the points then widen it just as a fresh load
    // would.
    if (restartYAxis) {
        chart.SetYMinimum(restartYAxis->Minimum);
        chart.SetYSpan(restartYAxis->Span);
    }
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
        chart.ClearPoints(channel);
        chart.ReservePoints(channel, loaded.Points(channel).size());
        for (const ChartPoint& point : loaded.Points(channel)) {
            const int index = chart.AddPoint(channel, point.X, point.Y);
            if (point.Null)
                chart.SetPointNull(channel, index, true);
        }
    }
}

} // namespace

std::exception_ptr OpenCurveFile(ChartData& chart, const std::string& path,
                                 const std::optional<AxisWindow>& restartYAxis) {
    ChartData loaded;
    std::exception_ptr failure;
    try {
        LoadCurveFile(loaded, path);
    } catch (const Exception&) {
        failure = std::current_exception();
    }
    if (!HasPoints(loaded)) {
        if (failure)
            std::rethrow_exception(failure);
        throw EFileError("Error Loading Data - " + path + " holds no curve data");
    }
    ReplacePoints(chart, loaded, restartYAxis);
    return failure;
}

void LoadCurveFileAsOpen(ChartData& chart, const std::string& path) {
    if (const std::exception_ptr failedPartWay = OpenCurveFile(chart, path))
        std::rethrow_exception(failedPartWay);
}
