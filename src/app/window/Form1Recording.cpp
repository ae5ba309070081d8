#include "app/window/Form1.h"

#include "app/chart/ChartView.h"
#include "app/meter/MeterLink.h"
#include "app/runs/RunsView.h"
#include "app/window/ErrorBox.h"
#include "app/window/ProfilePage.h"
#include "app/window/SidePanel.h"
#include "app/window/ValueDisplay.h"
#include "base/NumberText.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <ctime>

namespace {

// What the value display shows for a temperature poll that got no reply.
const QString NoReading = QStringLiteral("\u2014");

} // namespace

// The click waits for the answers still due (a tick) to be applied, as it waited for a blocking
// tick handler before, so that no point of the previous run lands on the cleared lines.
void TForm1::btnRunClick() {
    meter->WhenIdle([this] {
        const bool run = pnl2->btnRun->isChecked();
        // The archive's run is named after the same time as the report gives.
        const std::time_t now = std::time(nullptr);
        if (run) {
            iPlot1->Data().ClearPoints(0);
            iPlot1->Data().ClearPoints(1);
            curveFileShown.clear();
            runJudgement.reset();
            recordingStart = now;
            TakeRunInfo();
        } else {
            // The recording stops first, so that a meter that no longer answers cannot keep the
            // timer (and its error boxes) going: the failing stop command is shown once.
            tmrData->stop();
            SetFileAndTransferButtons(true);
        }
        BeginMeterOperation(false);
        meter->SetRun(run, now);
    });
}

void TForm1::ApplyRunReport(const RunCommandReport& report) {
    EndMeterOperation();
    ApplyFacts(report.Facts);
    UpdateStatus();
    if (!report.Error.empty()) {
        ShowErrorBox(QString::fromStdString(report.Error));
        return;
    }
    if (!report.Run)
        return;
    if (!report.Accepted) {
        QMessageBox box(QMessageBox::Warning, tr("错误"),
                        tr("Meter not start ，Communictat or device be wrong "), QMessageBox::Ok, this);
        box.exec();
    } else {
        tmrData->start();
    }
    SetFileAndTransferButtons(false);
}

// The meter sets the pace: a tick that falls due while an exchange is still in progress is
// skipped, not queued. Its second is not lost: the next tick's clock gives it a null point.
void TForm1::tmrDataTimer() {
    if (meter->Busy())
        return;
    meter->Tick();
}

void TForm1::ApplyTickReport(const TickReport& report) {
    ShowTickPoints(report.Tick.Rows);
    if (report.Tick.ReleasesRun) {
        pnl2->btnRun->setChecked(false);
        SetFileAndTransferButtons(true);
    }
    if (report.Tick.EndsTicking)
        tmrData->stop();
    ApplyFacts(report.Facts);
    UpdateStatus();
    // The meter away, the run goes on with a gap while the port is retried: the first failure is
    // shown, once; a port that keeps failing would otherwise stack one box per second.
    if (report.PortError.empty() || tickErrorBoxOpen)
        return;
    tickErrorBoxOpen = true;
    ShowErrorBox(QString::fromStdString(report.PortError));
    tickErrorBoxOpen = false;
}

// A failed poll is no measurement: the line gets a null point (it breaks there) and the display
// shows a dash rather than a 0 that could be read as one. The displays show the tick's own row,
// the last.
void TForm1::ShowTickPoints(const std::vector<TickRow>& rows) {
    for (const TickRow& row : rows)
        AddTickRow(iPlot1->Data(), row);
    const TickRow& row = rows.back();
    ValueDisplay* const displays[] = {pnl2->edtPv1, pnl2->edtPv2};
    for (std::size_t line = 0; line < row.Y.size(); ++line)
        displays[line]->SetText(row.Y[line] ? QString::fromStdString(FloatToText(*row.Y[line])) : NoReading);
}

void TForm1::SetFileAndTransferButtons(bool enabled) {
    pnl2->btnOpenFile->setEnabled(enabled);
    ts2->btnUpLoad->setEnabled(enabled);
    ts2->btnDownLoad->setEnabled(enabled);
}
