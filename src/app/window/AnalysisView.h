#pragma once

#include "analysis/CurveAnalysis.h"
#include "analysis/ProcessWindow.h"

#include <memory>
#include <optional>
#include <string>

class AnalysisPage;
class ChartAnalysisMarks;
class ChartView;
class GridModel;
class PeakWindowBand;
class ProfileOverlay;
class ReferenceRun;

// The reflow analysis as the window shows it: the figures of the chart's curves, followed tick by
// tick, and of a reference run on the Analysis page; the peak and liquidus marks, the profile
// overlay and the reference run's curves on the chart. The page's switches and editors say what
// is shown and with which thresholds. With a norm, its thresholds replace the page's that it sets,
// and the verdict against its limits follows the figures, with the peak window on the chart.
class AnalysisView {
public:
    AnalysisView(ChartView& chart, AnalysisPage& page, const GridModel& grid);
    ~AnalysisView();
    AnalysisView(const AnalysisView&) = delete;
    AnalysisView& operator=(const AnalysisView&) = delete;

    // The page's thresholds (or the norm's), applied to the curves and the reference.
    void ApplyThresholds();
    // Judges the curves against the norm from now on; none stops judging.
    void SetNorm(const std::optional<ProcessNorm>& newNorm);
    const std::optional<ProcessNorm>& Norm() const { return norm; }
    // The verdict on the curves as shown; none without a norm.
    const std::optional<ProcessJudgement>& Judgement() const { return judgement; }
    void ApplyPeakWindowSwitch();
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
    const PeakWindowBand& PeakWindow() const { return *peakWindow; }

private:
    ChartView& chart;
    AnalysisPage& page;
    const GridModel& grid;
    ChartAnalyzer analyzer;
    std::optional<CurveAnalysis> referenceAnalysis;
    std::optional<ProcessNorm> norm;
    std::optional<ProcessJudgement> judgement;
    std::unique_ptr<ChartAnalysisMarks> marks;
    std::unique_ptr<ProfileOverlay> overlay;
    std::unique_ptr<ReferenceRun> reference;
    std::unique_ptr<PeakWindowBand> peakWindow;
};
