#pragma once

#include "curves/ChartData.h"

class ChartView;
class QwtPlotMarker;
struct CurveAnalysis;

// The analysis drawn on the chart: the peak of each line (a small marker in the line's
// colour with its value) and a thin horizontal line at the liquidus. They are plot items,
// so they print with the chart. The marks leave the repaint to the caller.
class ChartAnalysisMarks {
public:
    explicit ChartAnalysisMarks(ChartView& chart);
    ~ChartAnalysisMarks();
    ChartAnalysisMarks(const ChartAnalysisMarks&) = delete;
    ChartAnalysisMarks& operator=(const ChartAnalysisMarks&) = delete;

    // Places the marks for the analysis (a line without a peak has no peak mark).
    void Show(const CurveAnalysis& analysis);
    void SetPeaksVisible(bool visible);
    void SetLiquidusVisible(bool visible);

    const QwtPlotMarker& PeakMark(int channel) const;
    const QwtPlotMarker& LiquidusLine() const { return *liquidus; }

private:
    void ApplyVisibility();

    QwtPlotMarker* peaks[ChartData::ChannelCount] = {};
    bool hasPeak[ChartData::ChannelCount] = {};
    QwtPlotMarker* liquidus = nullptr;
    bool peaksVisible = true;
    bool liquidusVisible = true;
};
