#include "app/window/Form1.h"

#include "app/chart/ChartView.h"
#include "app/meter/MeterLink.h"
#include "app/meter/RunStatus.h"
#include "app/runs/RunsView.h"
#include "app/window/AnalysisView.h"
#include "app/window/ErrorBox.h"
#include "app/window/Language.h"
#include "app/window/PortDialog.h"
#include "app/window/PortOffer.h"
#include "app/window/StatusLine.h"
#include "app/window/VerdictText.h"
#include "base/FileNameText.h"
#include "curves/ChartData.h"

#include <QTimer>

#include <utility>

void TForm1::UpdateStatus() {
    // A run says what it does from then on.
    if (facts.Phase != RunPhase::Idle)
        transferDone.reset();
    StatusFacts status;
    status.TransferDone = transferDone ? Translated(*transferDone).toStdString() : std::string();
    status.Phase = facts.Phase;
    status.ElapsedSeconds = facts.ElapsedSeconds;
    status.TailSecondsLeft = facts.TailTicksLeft;
    status.RunVerdict = runJudgement ? VerdictText(*runJudgement).toStdString() : std::string();
    status.PortName = facts.Port.PortName;
    status.Device = facts.Port.Device;
    status.Connected = facts.Port.Connected;
    status.Failure = facts.Port.Failure;
    status.Answer = facts.Port.Answer;
    const ChartData& chart = iPlot1->Data();
    status.CurveFileName = std::string(FileNameOf(curveFileShown));
    status.ChartHasPoints = chart.PointCount(0) > 0 || chart.PointCount(1) > 0;
    status.ArchiveFile = facts.Archive.LastRunShown;
    status.RecoveredRuns = facts.Archive.RecoveredRunsShown;
    status.ArchiveFailure = facts.Archive.Failure;
    status.ArchiveRowsWaiting = static_cast<int>(facts.Archive.RowsWaiting);
    status.ArchiveBehind = facts.Archive.Behind;
    status.ArchiveCaughtUp = facts.Archive.CaughtUp;
    stbStatus->Show(DescribeStatus(status));

    const QString caption = tr("温度曲线记录系统");
    setWindowTitle(status.CurveFileName.empty()
                       ? caption
                       : caption + QStringLiteral(" - ") + QString::fromStdString(status.CurveFileName));
}

// A try is one request to the meter's session; none is made while an exchange is under way.
void TForm1::tmrReconnectTimer() {
    if (meter->Busy())
        return;
    meter->Reconnect();
}

void TForm1::ChoosePort() {
    PortDialog dialog(Files.SettingsFile, facts.Port.Connected ? facts.Port.Device : std::string(), this);
    if (dialog.exec() == QDialog::Accepted)
        meter->SwitchPort();
}

void TForm1::OfferPortChoice() {
    ApplyFacts(meter->AskMeter());
    if (MeterMissing(facts.Port) && AskToChoosePort(facts.Port, this))
        ChoosePort();
}

void TForm1::RecoverInterruptedRuns() {
    ApplyFacts(meter->RecoverInterruptedRuns());
}

// While the port is away it is retried every 2 s, silently.
void TForm1::ApplyFacts(const SessionFacts& newFacts) {
    const bool runEnds = facts.Phase != RunPhase::Idle && newFacts.Phase == RunPhase::Idle;
    // The archive's part is taken only when it is the newest (ApplyArchiveFacts).
    facts.Archive = std::exchange(facts, newFacts).Archive;
    if (runEnds && analysis->Judgement())
        runJudgement = *analysis->Judgement();
    if (facts.Port.Connected)
        tmrReconnect->stop();
    else if (!tmrReconnect->isActive())
        tmrReconnect->start();
    ApplyArchiveFacts(newFacts.Archive);
}

// The archive's facts come with the session's answers and from its own thread: the newest are
// kept. An archive that fails never stops the recording: its failure is shown once, not again for
// each retry, then stands in the status line until the archive has caught up.
void TForm1::ApplyArchiveFacts(const ArchiveFacts& archive) {
    if (archive.Version < facts.Archive.Version)
        return;
    facts.Archive = archive;
    runsView->FollowArchive(archive);
    if (archive.FailureCount == archiveFailuresShown)
        return;
    archiveFailuresShown = archive.FailureCount;
    if (!archive.Failure.empty())
        ShowErrorBox(QString::fromStdString(archive.Failure));
}
