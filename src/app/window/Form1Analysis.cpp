#include "app/window/Form1.h"

#include "analysis/SpecPresets.h"
#include "app/chart/ChartView.h"
#include "app/grid/GridTableModel.h"
#include "app/grid/GridView.h"
#include "app/window/AnalysisPage.h"
#include "app/window/AnalysisView.h"
#include "app/window/CurveFileDialogs.h"
#include "app/window/ErrorBox.h"
#include "app/window/ProfilePage.h"
#include "app/window/SpecChoice.h"
#include "app/window/SpecLimitsDialog.h"
#include "app/window/SpinEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputDialog>
#include <QPushButton>
#include <QTabWidget>

void TForm1::CreateAnalysisPage() {
    ts3 = new AnalysisPage;
    pgcSetting->addTab(ts3, iml1[1], QStringLiteral("Analysis"));
    analysis = std::make_unique<AnalysisView>(*iPlot1, *ts3, ts2->Grid->Model());
    specChoice = std::make_unique<SpecChoice>(*ts3, *analysis, ts2->Grid->Model(), Files.SettingsFile);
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
    connect(ts3->chkPeakWindow, &QCheckBox::toggled, this, guarded(&AnalysisView::ApplyPeakWindowSwitch));

    const auto guardedSpecs = [this](auto handler) {
        return [this, handler] { RunGuarded([this, handler] { (specChoice.get()->*handler)(); }); };
    };
    connect(ts3->cmbSpec, qOverload<int>(&QComboBox::currentIndexChanged), this,
            guardedSpecs(&SpecChoice::ApplyChoice));
    connect(ts3->btnNewSpec, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { btnNewSpecClick(); }); });
    connect(ts3->btnEditSpec, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { btnEditSpecClick(); }); });

    // The overlay follows edits of the grid and moves of its current row.
    auto* gridItems = qobject_cast<GridTableModel*>(ts2->Grid->model());
    const auto redrawProfile = guarded(&AnalysisView::RefreshProfile);
    connect(gridItems, &QAbstractItemModel::dataChanged, this, redrawProfile);
    connect(gridItems, &QAbstractItemModel::modelReset, this, redrawProfile);
    connect(gridItems, &QAbstractItemModel::rowsInserted, this, redrawProfile);
    connect(gridItems, &QAbstractItemModel::rowsRemoved, this, redrawProfile);
    connect(gridItems, &GridTableModel::CurrentCellChanged, this, redrawProfile);
    // Each profile row judges against its own spec.
    connect(gridItems, &GridTableModel::CurrentCellChanged, this, guardedSpecs(&SpecChoice::FollowRow));
    connect(gridItems, &QAbstractItemModel::modelReset, this, guardedSpecs(&SpecChoice::FollowRow));
}

void TForm1::btnReferenceClick() {
    if (const std::optional<std::string> path = dialogs->ChooseFileToOpen())
        analysis->LoadReference(*path);
}

void TForm1::btnNewSpecClick() {
    QStringList presets;
    for (const SpecPreset& preset : SpecPresets())
        presets << QString::fromStdString(preset.FileName);
    bool chosen = false;
    const QString preset = QInputDialog::getItem(
        this, QStringLiteral("New spec"), QStringLiteral("Copy of the preset:"), presets, 0, false, &chosen);
    if (chosen)
        specChoice->NewFromPreset(preset.toStdString());
}

void TForm1::btnEditSpecClick() {
    if (!analysis->Spec())
        return;
    SpecLimitsDialog dialog(*analysis->Spec(), this);
    // A save that fails shows why and leaves the editor open.
    connect(dialog.btnSaveSpec, &QPushButton::clicked, &dialog, [this, &dialog] {
        if (RunGuarded([this, &dialog] { specChoice->SaveLimits(dialog.EditedSpec()); }))
            dialog.accept();
    });
    dialog.exec();
}
