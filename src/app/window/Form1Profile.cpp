#include "app/window/Form1.h"

#include "app/grid/GridView.h"
#include "app/meter/MeterLink.h"
#include "app/window/ErrorBox.h"
#include "app/window/Language.h"
#include "app/window/ProfilePage.h"
#include "app/window/ProfileTransferRun.h"
#include "app/window/SidePanel.h"
#include "profile/ProfileColumns.h"
#include "profile/ProfileLayout.h"
#include "profile/TransferReport.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A confirmation: warning icon, OK and Cancel, Cancel the default.
bool Confirmed(QWidget* owner, const QString& text) {
    QMessageBox box(QMessageBox::Warning, TForm1::tr("警告"), text, QMessageBox::Ok | QMessageBox::Cancel,
                    owner);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

} // namespace

void TForm1::LayoutProfileGrid() {
    ApplyProfileLayout(ts2->Grid->Model());
}

// The header row and the name column take anything; a rate takes digits, "." and "-"; a level
// or a time only digits. Backspace edits everywhere, as Delete and the arrows do; everything
// else is discarded.
void TForm1::GridKeyPress(char32_t& key) {
    const GridModel& grid = ts2->Grid->Model();
    if (grid.Row() == 0 || grid.Col() == 0 || key == U'\b')
        return;
    const bool digit = key >= U'0' && key <= U'9';
    if (digit || (ValueKindOfColumn(grid.Col()) == SegmentValueKind::Rate && (key == U'.' || key == U'-')))
        return;
    key = 0;
}

// The new row is scrolled into view, so that the click visibly did something.
void TForm1::btnAddClick() {
    GridModel& grid = ts2->Grid->Model();
    grid.SetRowCount(grid.RowCount() + 1);
    ts2->Grid->ScrollToTopRow(grid.RowCount() - 1);
}

void TForm1::btnDelClick() {
    if (!Confirmed(this, tr("Your want to delete data ")))
        return;
    GridModel& grid = ts2->Grid->Model();
    grid.DeleteRow(grid.Row());
}

// The row filled is the one made current here, wherever the selection goes meanwhile.
void TForm1::btnUpLoadClick() {
    meter->WhenIdle([this] {
        GridModel& grid = ts2->Grid->Model();
        grid.SetRowCount(grid.RowCount() + 1);
        grid.SetCurrentCell(std::max(grid.Col(), grid.FixedCols()), grid.RowCount() - 1);
        ts2->Grid->ScrollToTopRow(grid.Row());
        grid.SetCell(0, grid.Row(), CellValue::FromText("Meter Data  "));
        transferDone.reset();
        BeginMeterOperation(true);
        transfer.reset(new ProfileTransferRun{
            UploadSteps(), grid.Row(), TransferProgress(*this), 0, {}, UploadDoneText(grid.Row())});
        meter->RunTransferStep(transfer->Steps.front());
    });
}

// All 24 texts are formatted before the first write, so that a cell the meter cannot take
// leaves the meter's profile untouched instead of half written. The confirmation lists the cells
// that the meter will get otherwise than the table shows them.
void TForm1::btnDownLoadClick() {
    meter->WhenIdle([this] {
        const GridModel& grid = ts2->Grid->Model();
        QString question = tr("Your want writer data to meter ");
        const std::vector<TextPattern> differences = DownloadDifferences(grid, grid.Row());
        if (!differences.empty())
            question += QStringLiteral("\n\n") + tr("Sent otherwise than the table shows:");
        for (const TextPattern& difference : differences)
            question += QStringLiteral("\n") + Translated(difference);
        if (!Confirmed(this, question))
            return;
        std::vector<TransferStep> steps = DownloadSteps(grid, grid.Row());
        TextPattern done =
            DownloadDoneText(grid.DisplayText(0, grid.Row()), grid.Row(), SegmentsBeforeEndMark(steps));
        transferDone.reset();
        BeginMeterOperation(true);
        transfer.reset(new ProfileTransferRun{
            std::move(steps), grid.Row(), TransferProgress(*this), 0, {}, std::move(done)});
        meter->RunTransferStep(transfer->Steps.front());
    });
}

// Each step is requested when the previous one's answer has been applied, so that an error ends
// the transfer at its step and closing the window waits for one exchange at most.
void TForm1::ApplyStepReport(const StepReport& report) {
    ApplyFacts(report.Facts);
    // Each step tells whether the meter answers.
    UpdateStatus();
    // A transfer that the closing window ended takes no more answers.
    if (!transfer)
        return;
    if (!report.Error.empty()) {
        transferDone.reset();
        EndTransfer();
        ShowErrorBox(QString::fromStdString(report.Error));
        return;
    }
    const TransferStep& step = report.Step;
    GridModel& grid = ts2->Grid->Model();
    if (!report.Value)
        transfer->Unanswered.push_back(step.Column);
    else if (step.Direction == TransferDirection::FromMeter && transfer->Row < grid.RowCount())
        grid.SetCell(step.Column, transfer->Row, CellFromMeter(step.Kind, *report.Value));
    transfer->Progress.Reached(static_cast<int>(++transfer->Answered));
    if (transfer->Answered < transfer->Steps.size()) {
        meter->RunTransferStep(transfer->Steps[transfer->Answered]);
        return;
    }
    // The bar is gone and the buttons are back before the report is shown.
    const bool upload = step.Direction == TransferDirection::FromMeter;
    const int row = transfer->Row;
    const std::vector<int> unanswered = transfer->Unanswered;
    transferDone.reset();
    if (unanswered.empty())
        transferDone = transfer->DoneText;
    EndTransfer();
    UpdateStatus();
    // A row of nothing but its name would pass for the meter's profile.
    if (upload && unanswered.size() == static_cast<std::size_t>(TransferStepCount) && row < grid.RowCount())
        grid.DeleteRow(row);
    if (unanswered.empty())
        return;
    ShowErrorBox(
        QString::fromStdString(upload ? UploadMissingText(unanswered) : DownloadRefusalText(unanswered)));
}

// While a transfer runs, Run, both transfers and Open would start another exchange or replace
// what it fills: they wait, disabled. A run command keeps Run itself, whose next click waits for it.
void TForm1::BeginMeterOperation(bool includingRun) {
    if (!buttonsBeforeOperation.empty())
        return;
    for (QAbstractButton* button : MeterButtons()) {
        buttonsBeforeOperation.push_back(button->isEnabled());
        if (includingRun || button != pnl2->btnRun)
            button->setEnabled(false);
    }
}

void TForm1::EndMeterOperation() {
    if (buttonsBeforeOperation.empty())
        return;
    const auto buttons = MeterButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setEnabled(buttonsBeforeOperation[i]);
    buttonsBeforeOperation.clear();
}

std::vector<QAbstractButton*> TForm1::MeterButtons() const {
    return {pnl2->btnRun, ts2->btnUpLoad, ts2->btnDownLoad, pnl2->btnOpenFile};
}

void TForm1::EndTransfer() {
    if (!transfer)
        return;
    transfer.reset();
    EndMeterOperation();
}
