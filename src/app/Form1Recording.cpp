#include "app/Form1.h"

#include "app/ChartView.h"
#include "app/ErrorBox.h"
#include "app/MeterWorker.h"
#include "app/ValueDisplay.h"
#include "base/Exception.h"
#include "base/NumberText.h"
#include "curves/ChartData.h"
#include "curves/ElapsedTime.h"
#include "meter/MeterTick.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <ctime>
#include <optional>
#include <utility>

namespace {

// What the value display shows for a temperature poll that got no reply.
const QString NoReading = QStringLiteral("\u2014");

// A failed poll is no measurement: the line gets a null point (it breaks there) and the
// display shows a dash rather than a 0 that could be read as one. A temperature stays as the
// meter reports it (negative ones stay negative).
void ShowReading(ChartData& chart, int channel, double x, std::optional<std::int32_t> reading,
                 ValueDisplay& display) {
    if (!reading) {
        chart.SetPointNull(channel, chart.AddPoint(channel, x, 0), true);
        display.SetText(NoReading);
        return;
    }
    const double y = static_cast<double>(*reading);
    chart.AddPoint(channel, x, y);
    display.SetText(QString::fromStdString(FloatToText(y)));
}

} // namespace

// The click waits for the exchanges in progress (a tick) to be applied, as it waited for a
// blocking tick handler before.
void TForm1::btnRunClick() {
    Meter->WhenIdle([this] {
        const bool run = btnRun->isChecked();
        // The previous run's file ends with what the chart holds, before the lines are cleared;
        // a stopped run's file ends with the recording, also when the stop command fails.
        const std::optional<std::string> archiveFailure =
            OnArchive([&chart = std::as_const(iPlot1->Data())](RunArchiver& archiver) {
                return archiver.EndRun(chart);
            });
        if (run) {
            iPlot1->Data().ClearPoints(0);
            iPlot1->Data().ClearPoints(1);
            CurveFileShown.clear();
        } else {
            // The recording stops first, so that a meter that no longer answers cannot keep the
            // timer (and its error boxes) going: the failing stop command is shown once.
            tmrData->stop();
            btnOpenFile->setEnabled(true);
            btnUpLoad->setEnabled(true);
            btnDownLoad->setEnabled(true);
        }
        BeginMeterOperation(false);
        Meter->Post<bool>(
            [run](TCommPort& port) { return port.SetRunState(run, MeterAddress); },
            [this, run, archiveFailure](const Outcome<bool>& accepted) {
                EndMeterOperation();
                RunGuarded([&] { NoticingLostPort([&] { ApplyRunState(run, accepted, archiveFailure); }); });
                UpdateStatus();
            });
    });
}

void TForm1::ApplyRunState(bool run, const Outcome<bool>& accepted,
                           const std::optional<std::string>& archiveFailure) {
    if (run) {
        if (!accepted.Get()) {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("错误"),
                            QStringLiteral("Meter not start ，Communictat or device be wrong "),
                            QMessageBox::Ok, this);
            box.exec();
        } else {
            ElapsedSeconds = 0;
            tmrData->start();
        }
        btnOpenFile->setEnabled(false);
        btnUpLoad->setEnabled(false);
        btnDownLoad->setEnabled(false);
        StopCountdown = 0;
        // Whatever the timer records from the cleared lines on is the new run.
        if (tmrData->isActive())
            ReportArchiveFailure(OnArchive([&chart = std::as_const(iPlot1->Data())](RunArchiver& archiver) {
                return archiver.StartRun(chart, std::time(nullptr));
            }));
        ReportArchiveFailure(archiveFailure);
    } else {
        accepted.Get();
        ReportArchiveFailure(archiveFailure);
    }
}

// The meter sets the pace: a tick that falls due while an exchange is still in progress is
// skipped, not queued. x is taken now, one second per tick posted.
void TForm1::tmrDataTimer() {
    if (Meter->Busy())
        return;
    ElapsedSeconds += 1;
    const double x = DaysFromSeconds(ElapsedSeconds);
    Meter->Post<std::optional<MeterTick>>(
        [](TCommPort& port) {
            return port.IsOpen() ? std::optional<MeterTick>(ReadMeterTick(port)) : std::nullopt;
        },
        [this, x](const Outcome<std::optional<MeterTick>>& tick) { RunTick(x, tick.Get()); });
}

// The meter away (its port closed), the run goes on with a gap while the port is retried. The
// first failure is reported (once); the ticks after it record the gap. The port's error is the
// one shown; an archive failure meanwhile shows in the status line.
void TForm1::ApplyTick(double x, const std::optional<MeterTick>& tick) {
    try {
        if (tick)
            ApplyPolls(x, *tick);
        else
            AddGapPoints(x);
    } catch (const ECommError& error) {
        LoseMeterPort(error);
        AddGapPoints(x);
        ArchiveTick();
        throw;
    }
    ReportArchiveFailure(ArchiveTick());
}

std::optional<std::string> TForm1::ArchiveTick() {
    return OnArchive([&chart = std::as_const(iPlot1->Data()), recording = tmrData->isActive()](
                         RunArchiver& archiver) { return archiver.RecordTick(chart, recording); });
}

void TForm1::ApplyPolls(double x, const MeterTick& tick) {
    ChartData& chart = iPlot1->Data();
    const auto failedBefore = [&tick](int poll) {
        if (tick.Completed < poll)
            std::rethrow_exception(tick.Failure);
    };

    failedBefore(1);
    ShowReading(chart, 0, x, tick.Pv1, *edtPv1);
    failedBefore(2);
    ShowReading(chart, 1, x, tick.Pv2, *edtPv2);

    failedBefore(3);
    // A lost reply must not end a recording: only a run state actually read as 0 counts.
    if (tick.RunState.value_or(1) != 0)
        return;

    if (btnRun->isChecked()) {
        btnRun->setChecked(false);
        btnUpLoad->setEnabled(true);
        btnDownLoad->setEnabled(true);
        btnOpenFile->setEnabled(true);
    }
    ++StopCountdown;
    if (StopCountdown >= TailTicks)
        tmrData->stop();
}

void TForm1::AddGapPoints(double x) {
    ChartData& chart = iPlot1->Data();
    ValueDisplay* const displays[ChartData::ChannelCount] = {edtPv1, edtPv2};
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
        const int count = chart.PointCount(channel);
        if (count == 0 || chart.PointX(channel, count - 1) < x)
            ShowReading(chart, channel, x, std::nullopt, *displays[channel]);
    }
}

void TForm1::RunTick(double x, const std::optional<MeterTick>& tick) {
    // A port that keeps failing would otherwise stack one error box per second.
    if (tickErrorBoxOpen) {
        try {
            ApplyTick(x, tick);
        } catch (...) {
        }
        UpdateStatus();
        return;
    }
    tickErrorBoxOpen = true;
    // The status shows the tick (and a lost port) while its error box is open.
    RunGuarded([&] {
        try {
            ApplyTick(x, tick);
        } catch (...) {
            UpdateStatus();
            throw;
        }
    });
    tickErrorBoxOpen = false;
    UpdateStatus();
}
