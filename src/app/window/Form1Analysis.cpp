#include "app/window/Form1.h"

#include "app/chart/ChartView.h"
#include "app/grid/GridTableModel.h"
#include "app/grid/GridView.h"
#include "app/window/AnalysisPage.h"
#include "app/window/AnalysisView.h"
#include "app/window/CurveFileDialogs.h"
#include "app/window/ErrorBox.h"
#include "app/window/ProfilePage.h"
#include "app/window/SpinEdit.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

void TForm1::CreateAnalysisPage() {
    ts3 = new AnalysisPage;
    pgcSetting->addTab(ts3, iml1[1], QStringLiteral("Analysis"));
    analysis = std::make_unique<AnalysisView>(*iPlot1, *ts3, ts2->Grid->Model());
}

void TForm1::ConnectAnalysisHandlers() {
    const auto guarded = [this](auto handler) {
        return [this, handler] { RunGuarded([this, handler] { (analysis.get()->*handler)(); }); };
    };
    // Before the chart repaints for new points, so that the marks move with them.
    connect(iPlot1, &ChartView::DataChanged, this, guarded(&AnalysisView::Refresh));
    for (SpinEdit* editor : {ts3->NumLiquidus, ts3->NumSoakLow, ts3->NumSoakHigh, ts3->NumSlopeWindow})
        connect(editor, &SpinEdit::Changed, this, guarded(&AnalysisView::ApplyThresholds));
    connect(ts3->chkPeaks, &QCheckBox::toggled, this, guarded(&AnalysisView::ApplyMarkSwitches));
    connect(ts3->chkLiquidus, &QCheckBox::toggled, this, guarded(&AnalysisView::ApplyMarkSwitches));
    connect(ts3->chkProfile, &QCheckBox::toggled, this, guarded(&AnalysisView::ApplyProfileSwitch));
    connect(ts3->btnReference, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { btnReferenceClick(); }); });
    connect(ts3->btnClearReference, &QPushButton::clicked, this, guarded(&AnalysisView::ClearReference));

    // The overlay follows edits of the grid and moves of its current row.
    auto* gridItems = qobject_cast<GridTableModel*>(ts2->Grid->model());
    const auto redrawProfile = guarded(&AnalysisView::RefreshProfile);
    connect(gridItems, &QAbstractItemModel::dataChanged, this, redrawProfile);
    connect(gridItems, &QAbstractItemModel::modelReset, this, redrawProfile);
    connect(gridItems, &QAbstractItemModel::rowsInserted, this, redrawProfile);
    connect(gridItems, &QAbstractItemModel::rowsRemoved, this, redrawProfile);
    connect(gridItems, &GridTableModel::CurrentCellChanged, this, redrawProfile);
}

void TForm1::btnReferenceClick() {
    if (const std::optional<std::string> path = dialogs->ChooseFileToOpen())
        analysis->LoadReference(*path);
}
