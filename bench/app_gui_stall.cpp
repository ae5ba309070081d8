// The GUI thread's longest stall while the window records from the simulated meter, also onto a
// disk whose every sync takes 500 ms, and while it uploads a profile (goal: below 20 ms). Every
// exchange waits 70 to 150 ms for the meter and every archive append waits for its disk, each on a
// thread of its own; what the window's thread still does per answer is what is measured here.
#include "app/chart/ChartView.h"
#include "app/grid/GridView.h"
#include "app/meter/MeterLink.h"
#include "app/window/Form1.h"
#include "curves/ChartData.h"
#include "support/ControlByName.h"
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
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>

namespace {

// A disk as slow as a USB stick or a network share at its worst: each append and sync takes 500 ms.
void SlowDisk(AppendFile& file, std::string_view text) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    AppendToDisk(file, text);
}

struct SimulatedSession {
    explicit SimulatedSession(ArchiveDisk disk = AppendToDisk) {
        QFile settings(folder.filePath(QStringLiteral("thermograph.INI")));
        settings.open(QIODevice::WriteOnly);
        settings.write(("[Ports]\r\nCOM1=" + meter.Path() + "\r\n").c_str());
        settings.close();
        const std::string path = QFile::encodeName(folder.path()).toStdString();
        form = std::make_unique<TForm1>(AppFiles::InFolder(path, path), nullptr, std::move(disk));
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

// Records ticks seconds of a run and stops it; the stall is measured over the ticks.
void RecordAndStop(benchmark::State& state, TForm1& form, int ticks) {
    GuiStallWatch watch;
    Find<QToolButton>(form, "btnRun")->click();
    if (!RunUntil([&] { return Find<ChartView>(form, "iPlot1")->Data().PointCount(1) >= ticks; },
                  ticks * 2000)) {
        state.SkipWithError("the recording did not plot its ticks");
        return;
    }
    Report(state, watch);
    state.counters["archive_rows_waiting"] = static_cast<double>(form.Session().Archive.RowsWaiting);
    Find<QToolButton>(form, "btnRun")->click();
    RunUntil([&] { return !form.Meter().Busy() && Find<QPushButton>(form, "btnUpLoad")->isEnabled(); });
}

void BM_GuiStallWhileRecording(benchmark::State& state) {
    SimulatedSession session;
    for (auto _ : state)
        RecordAndStop(state, *session.form, 3);
}

// Long enough for rows to pile up behind the disk: the window must not wait for them.
void BM_GuiStallWhileRecordingToASlowDisk(benchmark::State& state) {
    SimulatedSession session(SlowDisk);
    for (auto _ : state)
        RecordAndStop(state, *session.form, 8);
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
BENCHMARK(BM_GuiStallWhileRecordingToASlowDisk)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GuiStallWhileUploading)->Iterations(1)->Unit(benchmark::kMillisecond);
