/*
 * Wires the window's option editors, run-info fields and profile grid to two coalescing savers,
 * and builds the write jobs they run. Axis limits, line width, thresholds and remembered run info
 * notify settingsSaver. Grid edits, row changes, layout and cell-size changes notify tableSaver.
 * SettingsSnapshot and TableSnapshot read the widgets at call time and return a job that only uses
 * what it captured. ForgetReplacedThresholdTexts drops the unreadable threshold entries whose
 * value the user has since replaced, so later saves stop carrying them.
 */
#include "app/window/Form1.h"

#include "app/grid/GridTableModel.h"
#include "app/grid/GridView.h"
#include "app/runs/RunInfoFields.h"
#include "app/runs/RunsPage.h"
#include "app/window/AnalysisPage.h"
#include "app/window/CoalescingSaver.h"
#include "app/window/ErrorBox.h"
#include "app/window/OptionsPage.h"
#include "app/window/ProfilePage.h"
#include "app/window/SpinEdit.h"
#include "app/window/WindowSettings.h"
#include "profile/GridFile.h"

#include <algorithm>

void TForm1::ConnectSavers() {
    const auto saveSettings = [this] { RunGuarded([this] { settingsSaver->Changed(); }); };
    for (SpinEdit* editor : {ts1->NumXMax, ts1->NumYMax, ts1->NumLineWidth})
        connect(editor, &SpinEdit::Changed, this, saveSettings);
    // Each threshold editor gets two connections, and Qt calls slots in connection order, so the
    // kept texts are pruned before the saver hears of the change.
    for (SpinEdit* editor : {ts3->NumLiquidus, ts3->NumSoakLow, ts3->NumSoakHigh, ts3->NumSlopeWindow}) {
        connect(editor, &SpinEdit::Changed, this,
                [this] { RunGuarded([this] { ForgetReplacedThresholdTexts(); }); });
        connect(editor, &SpinEdit::Changed, this, saveSettings);
    }
    connect(ts4->grpRunInfo, &RunInfoFields::RememberedChanged, this, saveSettings);

    // Edits, rows added or deleted, a transfer's values, a table reset: whatever the file holds.
    auto* gridItems = qobject_cast<GridTableModel*>(ts2->Grid->model());
    const auto saveTable = [this] { RunGuarded([this] { tableSaver->Changed(); }); };
    connect(gridItems, &QAbstractItemModel::dataChanged, this, saveTable);
    connect(gridItems, &GridTableModel::StructureChanged, this, saveTable);
    connect(gridItems, &GridTableModel::LayoutChanged, this, saveTable);
    connect(gridItems, &GridTableModel::ColumnWidthChanged, this, saveTable);
    connect(gridItems, &GridTableModel::RowHeightChanged, this, saveTable);

    // Both savers share one failure handler that only shows the message.
    for (CoalescingSaver* saver : {settingsSaver.get(), tableSaver.get()})
        connect(saver, &CoalescingSaver::Failed, this, [](const QString& message) { ShowErrorBox(message); });
}

LatestJobWorker::Job TForm1::SettingsSnapshot() {
    WindowSettings settings;
    settings.XMax = ts1->NumXMax->ValueAsInt();
    settings.YMax = ts1->NumYMax->ValueAsInt();
    settings.LineWidth = ts1->NumLineWidth->ValueAsInt();
    settings.Thresholds = ts3->Thresholds();
    settings.Language = languageSetting;
    settings.Remembered = ts4->grpRunInfo->Entry();
    // Only the keys of the unreadable thresholds are recorded; the values come from the editors.
    for (const UnreadableThreshold& kept : keptThresholds)
        settings.KeptThresholdKeys.push_back(kept.Key);
    // Path and settings are captured by value, so edits made after this call do not change what
    // this job writes.
    return [path = Files.SettingsFile, settings] { WriteWindowSettings(path, settings); };
}

LatestJobWorker::Job TForm1::TableSnapshot() {
    // The grid is turned into bytes now; the job holds those bytes, not the model, so later edits
    // do not reach this write.
    return [file = tableFile, bytes = GridFileBytes(ts2->Grid->Model())] { file->SaveBytes(bytes); };
}

void TForm1::ForgetReplacedThresholdTexts() {
    const AnalysisThresholds shown = ts3->Thresholds();
    keptThresholds.erase(std::remove_if(keptThresholds.begin(), keptThresholds.end(),
                                        [&](const UnreadableThreshold& kept) {
                                            // An entry goes once the editor's value for its key
                                            // differs from the value it was loaded with
                                            // (LoadSettings fills keptThresholds). For example,
                                            // Used 217 with the editor changed to 220 drops it,
                                            // and changing back to 217 does not bring it back.
                                            return ThresholdOfKey(shown, kept.Key) != kept.Used;
                                        }),
                         keptThresholds.end());
}
