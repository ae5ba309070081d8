/*
 * Builds the analysis tab and wires its controls, the chart and the profile grid to AnalysisView
 * and NormChoice, so that marks, thresholds, the profile overlay and the chosen norm follow what
 * the user changes. Each slot runs inside RunGuarded, and the buttons that need a dialog go
 * through TForm1 methods first. CreateAnalysisPage must run before ConnectAnalysisHandlers,
 * because the connections read ts3 and dereference analysis and normChoice. It needs iPlot1 and
 * ts2's grid model to exist already.
 */
#include "app/window/Form1.h"

#include "analysis/NormPresets.h"
#include "app/chart/ChartView.h"
#include "app/grid/GridTableModel.h"
#include "app/grid/GridView.h"
#include "app/window/AnalysisPage.h"
#include "app/window/AnalysisView.h"
#include "app/window/CurveFileDialogs.h"
#include "app/window/ErrorBox.h"
#include "app/window/NormChoice.h"
#include "app/window/NormLimitsDialog.h"
#include "app/window/ProfilePage.h"
#include "app/window/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QPushButton>
#include <QTabWidget>

// The tab gets the same icon as the runs page and no text here; ShowPageTitles gives it its title.
void TForm1::CreateAnalysisPage() {
    ts3 = new AnalysisPage;
    pgcSetting->addTab(ts3, iml1[1], QString());
    analysis = std::make_unique<AnalysisView>(*iPlot1, *ts3, ts2->Grid->Model());
    normChoice = std::make_unique<NormChoice>(*ts3, *analysis, ts2->Grid->Model(), Files.SettingsFile);
}

void TForm1::ConnectAnalysisHandlers() {
    // Turns a pointer to an AnalysisView member into a slot. The member is called on analysis when
    // the signal fires, not when it is connected, so analysis must still be set then.
    const auto guarded = [this](auto handler) {
        return [this, handler] { RunGuarded([this, handler] { (analysis.get()->*handler)(); }); };
    };
    // Before the chart repaints for new points, so that the marks move with them.
    connect(iPlot1, &ChartView::DataChanged, this, guarded(&AnalysisView::Refresh));
    // All four threshold editors share one handler, whichever of them changed.
    for (SpinEdit* editor : {ts3->NumLiquidus, ts3->NumSoakLow, ts3->NumSoakHigh, ts3->NumSlopeWindow})
        connect(editor, &SpinEdit::Changed, this, guarded(&AnalysisView::ApplyThresholds));
    // Both mark boxes share one handler.
    connect(ts3->chkPeaks, &QCheckBox::toggled, this, guarded(&AnalysisView::ApplyMarkSwitches));
    connect(ts3->chkLiquidus, &QCheckBox::toggled, this, guarded(&AnalysisView::ApplyMarkSwitches));
    connect(ts3->chkProfile, &QCheckBox::toggled, this, guarded(&AnalysisView::ApplyProfileSwitch));
    connect(ts3->btnReference, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { btnReferenceClick(); }); });
    connect(ts3->btnClearReference, &QPushButton::clicked, this, guarded(&AnalysisView::ClearReference));
    connect(ts3->chkPeakWindow, &QCheckBox::toggled, this, guarded(&AnalysisView::ApplyPeakWindowSwitch));

    const auto guardedNorms = [this](auto handler) {
        return [this, handler] { RunGuarded([this, handler] { (normChoice.get()->*handler)(); }); };
    };
    connect(ts3->cmbNorm, qOverload<int>(&QComboBox::currentIndexChanged), this,
            guardedNorms(&NormChoice::ApplyChoice));
    connect(ts3->btnNewNorm, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { btnNewNormClick(); }); });
    connect(ts3->btnEditNorm, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { btnEditNormClick(); }); });

    // The overlay follows edits of the grid and moves of its current row.
    auto* gridItems = qobject_cast<GridTableModel*>(ts2->Grid->model());
    const auto redrawProfile = guarded(&AnalysisView::RefreshProfile);
    connect(gridItems, &QAbstractItemModel::dataChanged, this, redrawProfile);
    connect(gridItems, &QAbstractItemModel::modelReset, this, redrawProfile);
    connect(gridItems, &QAbstractItemModel::rowsInserted, this, redrawProfile);
    connect(gridItems, &QAbstractItemModel::rowsRemoved, this, redrawProfile);
    // Qt calls slots in the order they were connected, so on a row change the overlay redraws
    // before the norm follows the row.
    connect(gridItems, &GridTableModel::CurrentCellChanged, this, redrawProfile);
    // Each profile row judges against its own norm.
    connect(gridItems, &GridTableModel::CurrentCellChanged, this, guardedNorms(&NormChoice::FollowRow));
    connect(gridItems, &QAbstractItemModel::modelReset, this, guardedNorms(&NormChoice::FollowRow));
}

// A cancelled dialog gives no path, and the reference stays as it was.
void TForm1::btnReferenceClick() {
    if (const std::optional<std::string> path = dialogs->ChooseFileToOpen())
        analysis->LoadReference(*path);
}

void TForm1::btnNewNormClick() {
    QStringList presets;
    for (const NormPreset& preset : NormPresets())
        presets << QString::fromStdString(preset.FileName);
    bool chosen = false;
    // The list cannot be edited and starts at the first preset; chosen stays false when the box is
    // cancelled.
    const QString preset =
        QInputDialog::getItem(this, tr("New norm"), tr("Copy of the preset:"), presets, 0, false, &chosen);
    if (chosen)
        normChoice->NewFromPreset(preset.toStdString());
}

void TForm1::btnEditNormClick() {
    // Without a norm in force there is nothing to edit, and the click does nothing.
    if (!analysis->Norm())
        return;
    NormLimitsDialog dialog(*analysis->Norm(), this);
    // A save that fails shows why and leaves the editor open.
    connect(dialog.btnSaveNorm, &QPushButton::clicked, &dialog, [this, &dialog] {
        if (RunGuarded([this, &dialog] { normChoice->SaveLimits(dialog.EditedNorm()); }))
            dialog.accept();
    });
    dialog.exec();
}
