#pragma once

#include "analysis/CurveAnalysis.h"

#include <memory>
#include <optional>
#include <string>

class AnalysisPage;
class ChartAnalysisMarks;
class ChartView;
class GridModel;
class ProfileOverlay;
class ReferenceRun;

// The reflow analysis as the window shows it: the figures of the chart's curves, followed tick by
// tick, and of a reference run on the Analysis page; the peak and liquidus marks, the profile
// overlay and the reference run's curves on the chart. The page's switches and editors say what
// is shown and with which thresholds.
class AnalysisView {
public:
    AnalysisView(ChartView& chart, AnalysisPage& page, const GridModel& grid);
    ~AnalysisView();
    AnalysisView(const AnalysisView&) = delete;
    AnalysisView& operator=(const AnalysisView&) = delete;

    // The page's thresholds, applied to the curves and the reference.
    void ApplyThresholds();
    // Takes in the chart's new points and shows the figures and the marks.
    void Refresh();
    void ApplyMarkSwitches();
    void ApplyProfileSwitch();
    // Draws the profile of the grid's current row from the first Line1 temperature.
    void RefreshProfile();
    // Opens the curve file as the reference run; a failure keeps the previous one.
    void LoadReference(const std::string& path);
    void ClearReference();

    CurveAnalysis Current() const { return analyzer.Result(); }
    const ChartAnalysisMarks& Marks() const { return *marks; }
    const ProfileOverlay& Overlay() const { return *overlay; }
    const ReferenceRun& Reference() const { return *reference; }

private:
    ChartView& chart;
    AnalysisPage& page;
    const GridModel& grid;
    ChartAnalyzer analyzer;
    std::optional<CurveAnalysis> referenceAnalysis;
    std::unique_ptr<ChartAnalysisMarks> marks;
    std::unique_ptr<ProfileOverlay> overlay;
    std::unique_ptr<ReferenceRun> reference;
};
