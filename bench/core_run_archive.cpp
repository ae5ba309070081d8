// A recording tick with the run archive against one without. Both ticks do what the window's
// tick does against the simulated meter: three polls with their 300 ms of fixed waits and a
// point on each line; the archive adds the tick's line and its flush to disk (fdatasync).
// The ratio shows what the archive adds (goal: at most 1.05, far below the fixed waits);
// "flush_ms" is the archive's own time per tick. Run with TMPDIR on a disk: on a memory
// file system a flush costs nothing.
#include "curves/ChartData.h"
#include "curves/ElapsedTime.h"
#include "recording/RunArchive.h"
#include "meter/CommPort.h"
#include "meter/MeterConnection.h"
#include "support/MeterSim.h"
#include "support/RatioReport.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

void BM_RecordingTickArchive(benchmark::State& state) {
    MeterSim meter;
    TCommPort port;
    MeterConnection connection(port, "COM1", [&meter] {
        return std::map<std::string, std::string>{{"COM1", meter.Path()}};
    });
    connection.Open();

    std::string folder = (fs::temp_directory_path() / "bench-archive-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr)
        std::abort();
    ChartData chart;
    std::optional<RunArchive> run;
    if (state.range(0) != 0)
        run.emplace(folder, std::time(nullptr), ChartData::ChannelTitles());

    int second = 0;
    double flushSeconds = 0;
    for (auto _ : state) {
        ++second;
        std::int32_t line1 = 0;
        std::int32_t line2 = 0;
        std::int32_t runState = 1;
        port.ReadPv1(line1, MeterAddress);
        chart.AddPoint(0, DaysFromSeconds(second), line1);
        port.ReadPv2(line2, MeterAddress);
        chart.AddPoint(1, DaysFromSeconds(second), line2);
        port.ReadRunState(runState, MeterAddress);
        if (run) {
            const auto start = std::chrono::steady_clock::now();
            run->Append({{DaysFromSeconds(second), {line1, line2}}});
            flushSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    if (run)
        run->Finish();
    run.reset();
    fs::remove_all(folder);
    state.counters["flush_ms"] = benchmark::Counter(flushSeconds * 1000, benchmark::Counter::kAvgIterations);
}

const RatioGoal archivedTick("tick with run archive / without", {"BM_RecordingTickArchive/1"},
                             {"BM_RecordingTickArchive/0"}, 1.05);

} // namespace

BENCHMARK(BM_RecordingTickArchive)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
