// The GUI thread's longest stall while the window records from the simulated meter and while it
// uploads a profile (goal: below 20 ms). Every exchange waits 70 to 150 ms for the meter, on the
// meter's own thread; what the window's thread still does per result is what is measured here.
#include "app/chart/ChartView.h"
#include "app/window/Form1.h"
#include "app/grid/GridView.h"
#include "app/meter/MeterLink.h"
#include "curves/ChartData.h"
#include "support/GuiStallWatch.h"
#include "support/MeterSim.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

struct SimulatedSession {
    SimulatedSession() {
        QFile settings(folder.filePath(QStringLiteral("thermograph.INI")));
        settings.open(QIODevice::WriteOnly);
        settings.write(("[Ports]\r\nCOM1=" + meter.Path() + "\r\n").c_str());
        settings.close();
        const std::string path = QFile::encodeName(folder.path()).toStdString();
        form = std::make_unique<TForm1>(AppFiles::InFolder(path, path));
        form->show();
    }

    QTemporaryDir folder;
    MeterSim meter;
    std::unique_ptr<TForm1> form;
};

// Runs the event loop until condition holds (the watchdog's firings keep it turning).
bool RunUntil(const std::function<bool()>& condition, int timeoutMs = 20000) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The longest over all iterations.
void Report(benchmark::State& state, const GuiStallWatch& watch) {
    double& longest = state.counters["longest_stall_ms"].value;
    longest = std::max(longest, static_cast<double>(watch.LongestGapMs()));
}

void BM_GuiStallWhileRecording(benchmark::State& state) {
    SimulatedSession session;
    TForm1& form = *session.form;
    for (auto _ : state) {
        GuiStallWatch watch;
        Find<QToolButton>(form, "btnRun")->click();
        if (!RunUntil([&] { return Find<ChartView>(form, "iPlot1")->Data().PointCount(1) >= 3; })) {
            state.SkipWithError("the recording did not plot three ticks");
            return;
        }
        Report(state, watch);
        Find<QToolButton>(form, "btnRun")->click();
        RunUntil([&] { return !form.Meter().Busy() && Find<QPushButton>(form, "btnUpLoad")->isEnabled(); });
    }
}

void BM_GuiStallWhileUploading(benchmark::State& state) {
    SimulatedSession session;
    TForm1& form = *session.form;
    for (auto _ : state) {
        GuiStallWatch watch;
        Find<QPushButton>(form, "btnUpLoad")->click();
        if (!RunUntil([&] { return !form.Meter().Busy(); })) {
            state.SkipWithError("the upload did not end");
            return;
        }
        Report(state, watch);
    }
}

} // namespace

BENCHMARK(BM_GuiStallWhileRecording)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuiStallWhileUploading)->Iterations(1)->Unit(benchmark::kMillisecond);
