// Start to first paint: a process that shows the main window (settings read, meter port
// opened on a pseudo-terminal), from its start until its first frame is painted, against
// a process that shows a bare QwtPlot window of the same size, in the same run.
#include "support/PtyPair.h"
#include "support/RatioReport.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace {

void TimeFirstPaint(benchmark::State& state, const std::string& argument) {
    const std::string command = std::string(STARTUP_PROBE_PATH) + " '" + argument + "'";
    for (auto _ : state) {
        FILE* probe = ::popen(command.c_str(), "r");
        char line[32] = {};
        if (probe == nullptr || std::fgets(line, sizeof line, probe) == nullptr ||
            std::strcmp(line, "painted\n") != 0)
            std::abort();
        state.PauseTiming();
        if (::pclose(probe) != 0)
            std::abort();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StartToFirstPaint(benchmark::State& state) {
    // The settings map COM1 to a pseudo-terminal, so that the port opens without a box.
    const PtyPair line;
    const QTemporaryDir folder;
    const std::string path = folder.path().toStdString() + "/";
    std::ofstream(path + "thermograph.INI") << "[Ports]\r\nCOM1=" << line.SlavePath() << "\r\n";
    TimeFirstPaint(state, path);
}

void BM_BareQwtPlotFirstPaint(benchmark::State& state) {
    TimeFirstPaint(state, "bare");
}

const RatioGoal startup("start to first paint / bare QwtPlot", {"BM_StartToFirstPaint"},
                        {"BM_BareQwtPlotFirstPaint"}, 1.3);

} // namespace

BENCHMARK(BM_StartToFirstPaint)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareQwtPlotFirstPaint)->UseRealTime()->Unit(benchmark::kMillisecond);
