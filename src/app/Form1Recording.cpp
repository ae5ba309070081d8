#include "app/Form1.h"

#include "app/ChartView.h"
#include "app/ErrorBox.h"
#include "app/ValueDisplay.h"
#include "base/Exception.h"
#include "base/NumberText.h"
#include "curves/ChartData.h"
#include "curves/ElapsedTime.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <ctime>
#include <optional>

namespace {

// What the value display shows for a temperature poll that got no reply.
const QString NoReading = QStringLiteral("\u2014");

// A temperature as the meter reports it (negative ones stay negative), none when the poll failed.
using TemperaturePoll = bool (TCommPort::*)(std::int32_t&, std::uint8_t);
std::optional<double> ReadTemperature(TCommPort& port, TemperaturePoll poll) {
    std::int32_t value = 0;
    if (!(port.*poll)(value, MeterAddress))
        return std::nullopt;
    return static_cast<double>(value);
}

// A failed poll is no measurement: the line gets a null point (it breaks there) and the
// display shows a dash rather than a 0 that could be read as one.
void ShowReading(ChartData& chart, int channel, double x, std::optional<double> y, ValueDisplay& display) {
    if (!y) {
        chart.SetPointNull(channel, chart.AddPoint(channel, x, 0), true);
        display.SetText(NoReading);
        return;
    }
    chart.AddPoint(channel, x, *y);
    display.SetText(QString::fromStdString(FloatToText(*y)));
}

} // namespace

void TForm1::btnRunClick() {
    ChartData& chart = iPlot1->Data();
    if (btnRun->isChecked()) {
        // The previous run's file ends with what the chart holds, before the lines are cleared.
        const bool previousRunEnded = runArchiver.EndRun(chart);
        const std::string previousRunFailure = runArchiver.Failure();
        chart.ClearPoints(0);
        chart.ClearPoints(1);
        CurveFileShown.clear();
        if (!MeterPort.SetRunState(true, MeterAddress)) {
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
            ReportArchiveFailure(runArchiver.StartRun(chart, std::time(nullptr)));
        if (!previousRunEnded)
            throw EFileError(previousRunFailure);
    } else {
        // The recording stops first, so that a meter that no longer answers cannot keep the
        // timer (and its error boxes) going: the failing stop command is shown once.
        tmrData->stop();
        btnOpenFile->setEnabled(true);
        btnUpLoad->setEnabled(true);
        btnDownLoad->setEnabled(true);
        // The run's file ends with the recording, also when the stop command fails.
        const bool runEnded = runArchiver.EndRun(chart);
        MeterPort.SetRunState(false, MeterAddress);
        ReportArchiveFailure(runEnded);
    }
}

void TForm1::tmrDataTimer() {
    ElapsedSeconds += 1;
    const double x = DaysFromSeconds(ElapsedSeconds);
    try {
        if (MeterPort.IsOpen())
            PollMeter(x);
        else
            // The meter is away: the run goes on with a gap while the port is retried.
            AddGapPoints(x);
    } catch (const ECommError& error) {
        // The first failure is reported (once); the ticks after it record the gap. The port's
        // error is the one shown; an archive failure meanwhile shows in the status line.
        LoseMeterPort(error);
        AddGapPoints(x);
        runArchiver.RecordTick(iPlot1->Data(), tmrData->isActive());
        throw;
    }
    ReportArchiveFailure(runArchiver.RecordTick(iPlot1->Data(), tmrData->isActive()));
}

void TForm1::PollMeter(double x) {
    ChartData& chart = iPlot1->Data();

    ShowReading(chart, 0, x, ReadTemperature(MeterPort, &TCommPort::ReadPv1), *edtPv1);
    ShowReading(chart, 1, x, ReadTemperature(MeterPort, &TCommPort::ReadPv2), *edtPv2);

    // A lost reply must not end a recording: only a run state actually read as 0 counts.
    std::int32_t runState = 1;
    MeterPort.ReadRunState(runState, MeterAddress);
    if (runState != 0)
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

void TForm1::RunTick() {
    // A port that keeps failing would otherwise stack one error box per second.
    if (tickErrorBoxOpen) {
        try {
            tmrDataTimer();
        } catch (...) {
        }
        UpdateStatus();
        return;
    }
    tickErrorBoxOpen = true;
    // The status shows the tick (and a lost port) while its error box is open.
    RunGuarded([this] {
        try {
            tmrDataTimer();
        } catch (...) {
            UpdateStatus();
            throw;
        }
    });
    tickErrorBoxOpen = false;
    UpdateStatus();
}
