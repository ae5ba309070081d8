/*
 * Rebuilds the window's status line and title from the run timer, the run button, the chart and a
 * snapshot of meter-side facts. The snapshot (port, device, connection, archive file, failures) is
 * written by NoteMeterSide inside jobs on the meter's thread and read by MeterSide on the GUI
 * thread, both under meterSideMutex. Archive steps and port loss go through Meter->Call, so the
 * window waits for them. Reconnect tries are posted, and they stop the reconnect timer once the
 * port reopens.
 */
#include "app/Form1.h"

#include "app/ChartView.h"
#include "app/MeterWorker.h"
#include "app/StatusLine.h"
#include "base/Exception.h"
#include "base/FileNameText.h"
#include "curves/ChartData.h"
#include "curves/RunStatus.h"

#include <QTimer>
#include <QToolButton>

#include <algorithm>

void TForm1::UpdateStatus() {
    StatusFacts facts;
    if (tmrData->isActive())
        facts.Phase = btnRun->isChecked() ? RunPhase::Recording : RunPhase::Tail;
    facts.ElapsedSeconds = ElapsedSeconds;
    // Clamped so an overrun countdown shows 0: with TailTicks 10 and StopCountdown 12 the status
    // gets 0, not -2.
    facts.TailSecondsLeft = std::max(0, TailTicks - StopCountdown);
    // One locked copy, so all meter-side facts shown come from the same snapshot.
    const MeterSideFacts meterSide = MeterSide();
    facts.PortName = meterSide.PortName;
    facts.Device = meterSide.Device;
    facts.Connected = meterSide.Connected;
    facts.Failure = meterSide.Failure;
    const ChartData& chart = iPlot1->Data();
    facts.CurveFileName = std::string(FileNameOf(CurveFileShown));
    facts.ChartHasPoints = chart.PointCount(0) > 0 || chart.PointCount(1) > 0;
    facts.ArchiveFile = meterSide.ArchiveFile;
    facts.RecoveredRuns = meterSide.RecoveredRuns;
    facts.ArchiveFailure = meterSide.ArchiveFailure;
    stbStatus->Show(DescribeStatus(facts));

    const QString caption = QStringLiteral("温度曲线记录系统");
    setWindowTitle(facts.CurveFileName.empty()
                       ? caption
                       : caption + QStringLiteral(" - ") + QString::fromStdString(facts.CurveFileName));
}

// A try is one job on the meter's thread; none is posted while an exchange is under way.
void TForm1::tmrReconnectTimer() {
    if (Meter->Busy())
        return;
    Meter->Post<bool>(
        [this](TCommPort&) {
            const bool open = meterConnection->TryReopen();
            NoteMeterSide();
            return open;
        },
        [this](const Outcome<bool>& open) {
            // Get() rethrows what the try raised, which leaves the reconnect timer running and
            // skips UpdateStatus.
            if (open.Get())
                tmrReconnect->stop();
            UpdateStatus();
        });
}

void TForm1::RecoverInterruptedRuns() {
    ReportArchiveFailure(OnArchive([](RunArchiver& archiver) { return archiver.RecoverInterruptedRuns(); }));
}

void TForm1::NoticingLostPort(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const ECommError& error) {
        LoseMeterPort(error);
        // The caller's guard still sees the comm error, after the reconnect timer has started.
        throw;
    }
}

void TForm1::LoseMeterPort(const ECommError& error) {
    Meter->Call<bool>([this, error](TCommPort& port) {
        // The error of a port that is closed already ("not open") tells nothing new about the line.
        if (port.IsOpen())
            meterConnection->Lose(error);
        NoteMeterSide();
        return true;
    });
    if (!tmrReconnect->isActive())
        tmrReconnect->start();
}

// A failure text becomes an EFileError for the caller's guard; no failure does nothing.
void TForm1::ReportArchiveFailure(const std::optional<std::string>& failure) {
    if (failure)
        throw EFileError(*failure);
}

// The archive's files are written and flushed on the meter's thread; the window waits for the step.
std::optional<std::string> TForm1::OnArchive(const std::function<bool(RunArchiver&)>& step) {
    // step is captured by reference, which holds because Call waits for the job to finish.
    return Meter->Call<std::optional<std::string>>([this, &step](TCommPort&) {
        const bool ok = step(runArchiver);
        NoteMeterSide();
        return ok ? std::nullopt : std::optional<std::string>(runArchiver.Failure());
    });
}

void TForm1::NoteMeterSide() {
    const std::lock_guard<std::mutex> lock(meterSideMutex);
    meterSide = {meterConnection->PortName(), meterConnection->Device(),  meterConnection->Connected(),
                 meterConnection->Failure(),  runArchiver.LastRunShown(), runArchiver.RecoveredRunsShown(),
                 runArchiver.Failure()};
}

TForm1::MeterSideFacts TForm1::MeterSide() const {
    const std::lock_guard<std::mutex> lock(meterSideMutex);
    return meterSide;
}
