/*
 * Keeps the reflow analysis of the chart's curves in step with the Analysis page and the chart's
 * overlays. The analyzer takes its thresholds from the page, with the norm's replacing those it
 * sets. Refresh feeds it the chart's points and hands the result to the marks, the norm's
 * judgement and the page. The reference run is analysed on load and again whenever the thresholds
 * change, so both columns use the same thresholds.
 */
#include "app/window/AnalysisView.h"

#include "analysis/ProfileSetPoints.h"
#include "app/chart/ChartAnalysisMarks.h"
#include "app/chart/ChartBackgroundCurves.h"
#include "app/chart/ChartView.h"
#include "app/chart/PeakWindowBand.h"
#include "app/window/AnalysisPage.h"
#include "profile/GridModel.h"

#include <QCheckBox>

namespace {

// Where the profile starts on an empty chart.
constexpr double RoomTemperature = 25;

} // namespace

AnalysisView::AnalysisView(ChartView& chart, AnalysisPage& page, const GridModel& grid)
    : chart(chart), page(page), grid(grid), marks(std::make_unique<ChartAnalysisMarks>(chart)),
      overlay(std::make_unique<ProfileOverlay>(chart)), reference(std::make_unique<ReferenceRun>(chart)),
      peakWindow(std::make_unique<PeakWindowBand>(chart)) {
    // Starts from the page's thresholds alone, since no norm is set yet.
    analyzer.SetThresholds(page.Thresholds());
}

AnalysisView::~AnalysisView() = default;

void AnalysisView::ApplyThresholds() {
    const AnalysisThresholds thresholds =
        norm ? ApplyNormThresholds(page.Thresholds(), *norm) : page.Thresholds();
    // An edit that changes nothing the analyzer uses, such as one to a threshold the norm
    // overrides, stops here without reanalysing or replotting.
    if (thresholds == analyzer.Thresholds())
        return;
    analyzer.SetThresholds(thresholds);
    if (referenceAnalysis)
        referenceAnalysis = AnalyzeChart(reference->Data(), thresholds);
    Refresh();
    chart.replot();
}

void AnalysisView::SetNorm(const std::optional<ProcessNorm>& newNorm) {
    norm = newNorm;
    page.ShowNorm(norm ? &*norm : nullptr);
    peakWindow->SetLimits(norm ? norm->LimitsOf(LimitedFigure::Peak) : FigureLimits{});
    // ApplyThresholds returns early when the new norm leaves the thresholds as they were, so the
    // refresh below is still needed to judge against the new norm.
    ApplyThresholds();
    Refresh();
    chart.replot();
}

void AnalysisView::ApplyPeakWindowSwitch() {
    peakWindow->SetVisible(page.chkPeakWindow->isChecked());
    chart.replot();
}

void AnalysisView::Refresh() {
    analyzer.Update(chart.Data());
    const CurveAnalysis current = analyzer.Result();
    marks->Show(current);
    judgement = norm ? std::optional<ProcessJudgement>(JudgeProcess(current, *norm)) : std::nullopt;
    page.ShowAnalysis(current, referenceAnalysis ? &*referenceAnalysis : nullptr,
                      QString::fromStdString(reference->FileName()), judgement ? &*judgement : nullptr,
                      norm ? &*norm : nullptr);
    // The profile starts at the first Line1 temperature, which a new recording changes.
    if (overlay->IsVisible())
        RefreshProfile();
}

void AnalysisView::ApplyMarkSwitches() {
    marks->SetPeaksVisible(page.chkPeaks->isChecked());
    marks->SetLiquidusVisible(page.chkLiquidus->isChecked());
    chart.replot();
}

void AnalysisView::ApplyProfileSwitch() {
    // The set points are filled before the switch is applied, so the overlay is not shown with
    // those of an older row or start.
    RefreshProfile();
    overlay->SetVisible(page.chkProfile->isChecked());
}

void AnalysisView::RefreshProfile() {
    double start = RoomTemperature;
    // The start is the Y of the first non-null point of the first line; an empty or all-null line
    // keeps 25.
    for (const ChartPoint& point : chart.Data().Points(0)) {
        if (!point.Null) {
            start = point.Y;
            break;
        }
    }
    overlay->SetSetPoints(ProfileSetPoints(grid, grid.Row(), start));
    if (overlay->IsVisible())
        chart.replot();
}

void AnalysisView::LoadReference(const std::string& path) {
    reference->Load(path);
    referenceAnalysis = AnalyzeChart(reference->Data(), analyzer.Thresholds());
    Refresh();
    chart.replot();
}

void AnalysisView::ClearReference() {
    reference->Clear();
    referenceAnalysis.reset();
    Refresh();
    chart.replot();
}
