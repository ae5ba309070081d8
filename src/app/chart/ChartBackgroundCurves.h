#pragma once

#include "analysis/ProfileSetPoints.h"
#include "curves/ChartData.h"

#include <string>
#include <vector>

class ChartCurve;
class ChartView;
class QwtPlotCurve;

// The profile's set-point curve, dashed, behind the chart's lines. Not in the legend.
class ProfileOverlay {
public:
    explicit ProfileOverlay(ChartView& chart);
    ~ProfileOverlay();
    ProfileOverlay(const ProfileOverlay&) = delete;
    ProfileOverlay& operator=(const ProfileOverlay&) = delete;

    void SetVisible(bool visible);
    bool IsVisible() const;
    // The corners of the curve; the repaint is left to the caller.
    void SetSetPoints(const std::vector<SetPoint>& setPoints);
    const QwtPlotCurve& Curve() const { return *curve; }

private:
    ChartView& chart;
    QwtPlotCurve* curve = nullptr;
};

// A curve file opened for comparison: both lines in light colours behind the chart's own,
// never part of the chart's data (so never saved with it). Not in the legend.
class ReferenceRun {
public:
    explicit ReferenceRun(ChartView& chart);
    ~ReferenceRun();
    ReferenceRun(const ReferenceRun&) = delete;
    ReferenceRun& operator=(const ReferenceRun&) = delete;

    // Replaces the reference with the file's curves. A file that fails to load raises the
    // error of the chart's Open and leaves the reference as it was.
    void Load(const std::string& path);
    void Clear();
    bool IsLoaded() const { return loaded; }
    const std::string& FileName() const { return fileName; }
    const ChartData& Data() const { return data; }
    const ChartCurve& Curve(int channel) const;

private:
    ChartView& chart;
    ChartData data;
    ChartCurve* curves[ChartData::ChannelCount] = {};
    bool loaded = false;
    std::string fileName;
};
