#include "app/Form1.h"

#include "app/ChartView.h"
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
    facts.TailSecondsLeft = std::max(0, TailTicks - StopCountdown);
    facts.PortName = meterConnection.PortName();
    facts.Device = meterConnection.Device();
    facts.Connected = meterConnection.Connected();
    facts.Failure = meterConnection.Failure();
    const ChartData& chart = iPlot1->Data();
    facts.CurveFileName = std::string(FileNameOf(CurveFileShown));
    facts.ChartHasPoints = chart.PointCount(0) > 0 || chart.PointCount(1) > 0;
    facts.ArchiveFile = runArchiver.LastRunShown();
    facts.RecoveredRuns = runArchiver.RecoveredRunsShown();
    facts.ArchiveFailure = runArchiver.Failure();
    stbStatus->Show(DescribeStatus(facts));

    const QString caption = QStringLiteral("温度曲线记录系统");
    setWindowTitle(facts.CurveFileName.empty()
                       ? caption
                       : caption + QStringLiteral(" - ") + QString::fromStdString(facts.CurveFileName));
}

void TForm1::tmrReconnectTimer() {
    if (meterConnection.TryReopen())
        tmrReconnect->stop();
}

void TForm1::RecoverInterruptedRuns() {
    ReportArchiveFailure(runArchiver.RecoverInterruptedRuns());
}

void TForm1::NoticingLostPort(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const ECommError& error) {
        LoseMeterPort(error);
        throw;
    }
}

void TForm1::LoseMeterPort(const ECommError& error) {
    // The error of a port that is closed already ("not open") tells nothing new about the line.
    if (MeterPort.IsOpen())
        meterConnection.Lose(error);
    if (!tmrReconnect->isActive())
        tmrReconnect->start();
}

void TForm1::ReportArchiveFailure(bool archiveOk) const {
    if (!archiveOk)
        throw EFileError(runArchiver.Failure());
}
