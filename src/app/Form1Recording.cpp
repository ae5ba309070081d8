#include "app/Form1.h"

#include "app/ChartView.h"
#include "app/ErrorBox.h"
#include "app/ValueDisplay.h"
#include "base/NumberText.h"
#include "curves/ChartData.h"
#include "curves/ElapsedTime.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// The meter stops a recording for good after this many ticks that read the stopped state.
constexpr std::int32_t TailTicks = 45;

// A temperature as the meter reports it: an unsigned whole number, 0 when the poll failed.
using TemperaturePoll = bool (TCommPort::*)(std::int32_t&, std::uint8_t);
double ReadTemperature(TCommPort& port, TemperaturePoll poll) {
    std::int32_t value = 0;
    if (!(port.*poll)(value, MeterAddress))
        return 0.0;
    return static_cast<double>(static_cast<std::uint32_t>(value));
}

} // namespace

void TForm1::btnRunClick() {
    ChartData& chart = iPlot1->Data();
    if (btnRun->isChecked()) {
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
    } else {
        MeterPort.SetRunState(false, MeterAddress);
        tmrData->stop();
        btnOpenFile->setEnabled(true);
        btnUpLoad->setEnabled(true);
        btnDownLoad->setEnabled(true);
    }
}

void TForm1::tmrDataTimer() {
    ElapsedSeconds += 1;
    const double x = DaysFromSeconds(ElapsedSeconds);
    ChartData& chart = iPlot1->Data();

    const double y1 = ReadTemperature(MeterPort, &TCommPort::ReadPv1);
    chart.AddPoint(0, x, y1);
    edtPv1->SetText(QString::fromStdString(FloatToText(y1)));

    const double y2 = ReadTemperature(MeterPort, &TCommPort::ReadPv2);
    chart.AddPoint(1, x, y2);
    edtPv2->SetText(QString::fromStdString(FloatToText(y2)));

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

void TForm1::RunTick() {
    // A port that keeps failing would otherwise stack one error box per second.
    if (tickErrorBoxOpen) {
        try {
            tmrDataTimer();
        } catch (...) {
        }
        return;
    }
    tickErrorBoxOpen = true;
    RunGuarded([this] { tmrDataTimer(); });
    tickErrorBoxOpen = false;
}
