#pragma once

#include "curves/ChartData.h"

#include <QRectF>

#include <optional>

class ChartView;
class MarkLabels;
class QwtPlotMarker;
struct CurveAnalysis;

// Where the marks' labels were last drawn, in the painter's coordinates; none for a label not drawn.
struct MarkLabelPlaces {
    std::optional<QRectF> Peaks[ChartData::ChannelCount];
    std::optional<QRectF> Liquidus;
};

// The analysis drawn on the chart: the peak of each line (a small marker in the line's
// colour with its value) and a thin horizontal line at the liquidus with its name; the labels stay
// inside the plot area and clear of each other. They are plot items, so they print with the
// chart. The marks leave the repaint to the caller.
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
    const MarkLabelPlaces& LabelPlaces() const;

private:
    void ApplyVisibility();

    QwtPlotMarker* peaks[ChartData::ChannelCount] = {};
    bool hasPeak[ChartData::ChannelCount] = {};
    QwtPlotMarker* liquidus = nullptr;
    MarkLabels* labels = nullptr;
    bool peaksVisible = true;
    bool liquidusVisible = true;
};
