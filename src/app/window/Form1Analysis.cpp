#include "app/window/Form1.h"

#include "app/window/ProfilePage.h"

#include "analysis/ProfileSetPoints.h"
#include "app/window/AnalysisPage.h"
#include "app/chart/ChartAnalysisMarks.h"
#include "app/chart/ChartBackgroundCurves.h"
#include "app/chart/ChartView.h"
#include "app/window/ErrorBox.h"
#include "app/grid/GridTableModel.h"
#include "app/grid/GridView.h"
#include "app/window/SpinEdit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Where the profile starts on an empty chart.
constexpr double RoomTemperature = 25;

} // namespace

void TForm1::CreateAnalysisPage() {
    ts3 = new AnalysisPage;
    pgcSetting->addTab(ts3, iml1[1], QStringLiteral("Analysis"));
    analysisMarks = std::make_unique<ChartAnalysisMarks>(*iPlot1);
    profileOverlay = std::make_unique<ProfileOverlay>(*iPlot1);
    referenceRun = std::make_unique<ReferenceRun>(*iPlot1);
    analyzer.SetThresholds(ts3->Thresholds());
}

void TForm1::ConnectAnalysisHandlers() {
    const auto guarded = [this](void (TForm1::*handler)()) {
        return [this, handler] { RunGuarded([this, handler] { (this->*handler)(); }); };
    };
    // Before the chart repaints for new points, so that the marks move with them.
    connect(iPlot1, &ChartView::DataChanged, this, guarded(&TForm1::RefreshAnalysis));
    for (SpinEdit* editor : {ts3->NumLiquidus, ts3->NumSoakLow, ts3->NumSoakHigh, ts3->NumSlopeWindow})
        connect(editor, &SpinEdit::Changed, this, guarded(&TForm1::AnalysisThresholdChange));
    connect(ts3->chkPeaks, &QCheckBox::toggled, this, guarded(&TForm1::chkPeaksClick));
    connect(ts3->chkLiquidus, &QCheckBox::toggled, this, guarded(&TForm1::chkLiquidusClick));
    connect(ts3->chkProfile, &QCheckBox::toggled, this, guarded(&TForm1::chkProfileClick));
    connect(ts3->btnReference, &QPushButton::clicked, this, guarded(&TForm1::btnReferenceClick));
    connect(ts3->btnClearReference, &QPushButton::clicked, this, guarded(&TForm1::btnClearReferenceClick));

    // The overlay follows edits of the grid and moves of its current row.
    auto* gridItems = qobject_cast<GridTableModel*>(ts2->Grid->model());
    const auto redrawProfile = guarded(&TForm1::RefreshProfileOverlay);
    connect(gridItems, &QAbstractItemModel::dataChanged, this, redrawProfile);
    connect(gridItems, &QAbstractItemModel::modelReset, this, redrawProfile);
    connect(gridItems, &QAbstractItemModel::rowsInserted, this, redrawProfile);
    connect(gridItems, &QAbstractItemModel::rowsRemoved, this, redrawProfile);
    connect(gridItems, &GridTableModel::CurrentCellChanged, this, redrawProfile);
}

void TForm1::AnalysisThresholdChange() {
    const AnalysisThresholds thresholds = ts3->Thresholds();
    if (thresholds == analyzer.Thresholds())
        return;
    analyzer.SetThresholds(thresholds);
    if (referenceAnalysis)
        referenceAnalysis = AnalyzeChart(referenceRun->Data(), thresholds);
    RefreshAnalysis();
    iPlot1->replot();
}

void TForm1::RefreshAnalysis() {
    analyzer.Update(iPlot1->Data());
    const CurveAnalysis current = analyzer.Result();
    analysisMarks->Show(current);
    ts3->ShowAnalysis(current, referenceAnalysis ? &*referenceAnalysis : nullptr,
                      QString::fromStdString(referenceRun->FileName()));
    // The profile starts at the first Line1 temperature, which a new recording changes.
    if (profileOverlay->IsVisible())
        RefreshProfileOverlay();
}

void TForm1::chkPeaksClick() {
    analysisMarks->SetPeaksVisible(ts3->chkPeaks->isChecked());
    iPlot1->replot();
}

void TForm1::chkLiquidusClick() {
    analysisMarks->SetLiquidusVisible(ts3->chkLiquidus->isChecked());
    iPlot1->replot();
}

void TForm1::chkProfileClick() {
    RefreshProfileOverlay();
    profileOverlay->SetVisible(ts3->chkProfile->isChecked());
}

void TForm1::RefreshProfileOverlay() {
    double start = RoomTemperature;
    for (const ChartPoint& point : iPlot1->Data().Points(0)) {
        if (!point.Null) {
            start = point.Y;
            break;
        }
    }
    const GridModel& grid = ts2->Grid->Model();
    profileOverlay->SetSetPoints(ProfileSetPoints(grid, grid.Row(), start));
    if (profileOverlay->IsVisible())
        iPlot1->replot();
}

void TForm1::btnReferenceClick() {
    if (const std::optional<std::string> path = ChooseCurveFileToOpen())
        LoadReference(*path);
}

void TForm1::LoadReference(const std::string& path) {
    referenceRun->Load(path);
    referenceAnalysis = AnalyzeChart(referenceRun->Data(), analyzer.Thresholds());
    RefreshAnalysis();
    iPlot1->replot();
}

void TForm1::btnClearReferenceClick() {
    referenceRun->Clear();
    referenceAnalysis.reset();
    RefreshAnalysis();
    iPlot1->replot();
}
