// A recording tick with the run archive against one without. Each tick does what the window's
// tick does against the simulated meter: three polls with their 300 ms of fixed waits, then the
// tick's row goes to the archive writer, whose thread appends it and flushes it to disk
// (fdatasync). The archive costs the tick only the posting, also on a disk slower than the ticks
// (a flush of 500 ms), where the rows wait in memory: both ratios' goal is at most 1.05.
// "post_ms" is the archive's own time per tick, "rows_behind" the most rows waiting. Run with
// TMPDIR on a disk: on a memory file system a flush costs nothing.
#include "curves/ElapsedTime.h"
#include "meter/CommPort.h"
#include "meter/MeterConnection.h"
#include "recording/ArchiveWriter.h"
#include "support/MeterSim.h"
#include "support/RatioReport.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {

enum Archive { None, RealDisk, SlowDisk };

void SlowAppend(AppendFile& file, std::string_view text) {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    file.Append(text);
}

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
    const auto archive = static_cast<Archive>(state.range(0));
    std::optional<ArchiveWriter> writer;
    if (archive != None) {
        writer.emplace(folder, ArchiveWriter::FactsChanged(),
                       archive == SlowDisk ? SlowAppend : AppendToDisk);
        writer->StartRun(std::time(nullptr));
        writer->Drain();
    }

    int second = 0;
    double postSeconds = 0;
    std::size_t mostRowsBehind = 0;
    for (auto _ : state) {
        ++second;
        std::int32_t line1 = 0;
        std::int32_t line2 = 0;
        std::int32_t runState = 1;
        port.ReadPv1(line1, MeterAddress);
        port.ReadPv2(line2, MeterAddress);
        port.ReadRunState(runState, MeterAddress);
        if (writer) {
            const auto start = std::chrono::steady_clock::now();
            writer->Post({DaysFromSeconds(second), {line1, line2}});
            postSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            mostRowsBehind = std::max(mostRowsBehind, writer->Facts().RowsWaiting);
        }
    }
    if (writer) {
        writer->EndRun();
        writer->Drain();
        if (!writer->Facts().Failure.empty())
            state.SkipWithError(writer->Facts().Failure.c_str());
    }
    writer.reset();
    fs::remove_all(folder);
    state.counters["post_ms"] = benchmark::Counter(postSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["rows_behind"] = static_cast<double>(mostRowsBehind);
}

const RatioGoal archivedTick("tick with run archive / without", {"BM_RecordingTickArchive/1"},
                             {"BM_RecordingTickArchive/0"}, 1.05);
const RatioGoal slowDiskTick("tick with run archive on a slow disk / without", {"BM_RecordingTickArchive/2"},
                             {"BM_RecordingTickArchive/0"}, 1.05);

} // namespace

BENCHMARK(BM_RecordingTickArchive)
    ->Arg(None)
    ->Arg(RealDisk)
    ->Arg(SlowDisk)
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
