// Curve file speed and memory against bare baselines that do the least any program must:
// a loader that finds lines and cells with memchr, parses them with from_chars and stores
// the points; a saver that writes the 15-digit form with to_chars into one buffer and
// writes it at once. The number-to-text rule is weighed against to_chars at the same 15
// significant digits; the CSV export is timed beside the save; a huge bad cell is refused
// against a plain read of its file. ./bench.sh prints the ratios.
#include "base/Exception.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "curves/ChartData.h"
#include "curves/CsvExport.h"
#include "curves/CurveFile.h"
#include "curves/ElapsedTime.h"
#include "support/RatioReport.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A private folder for the files of the run, removed at exit.
class ScratchFolder {
public:
    explicit ScratchFolder(const fs::path& parent) {
        std::string pattern = (parent / "bench-curves-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path = pattern;
    }
    ~ScratchFolder() { fs::remove_all(path); }
    std::string File(const std::string& name) const { return (path / name).string(); }

private:
    fs::path path;
};

// Files on disk, for loading (from the page cache) and for the separate fsync figure.
const ScratchFolder& DiskFolder() {
    static const ScratchFolder folder(fs::temp_directory_path());
    return folder;
}

// Files in memory, where fsync costs nothing, so that a save's figure is its CPU work.
const ScratchFolder& MemoryFolder() {
    static const ScratchFolder folder(fs::is_directory("/dev/shm") ? fs::path("/dev/shm")
                                                                   : fs::temp_directory_path());
    return folder;
}

// The values of a recording: one point a second on both lines, temperatures with one
// decimal as the meter reports them.
double RecordingX(int second) {
    return DaysFromSeconds(second);
}
double RecordingY(int channel, int second) {
    return channel == 0 ? 20 + (second % 2500) * 0.1 : 18 + (second % 3100) * 0.1;
}

void FillRecording(ChartData& chart, int seconds) {
    RepaintHold hold(chart);
    for (int second = 1; second <= seconds; ++second)
        for (int channel = 0; channel < ChartData::ChannelCount; ++channel)
            chart.AddPoint(channel, RecordingX(second), RecordingY(channel, second));
}

// A saved recording of that many rows, written once per run.
const std::string& RecordingFile(int rows) {
    static std::map<int, std::string> files;
    auto& file = files[rows];
    if (file.empty()) {
        file = DiskFolder().File("recording-" + std::to_string(rows) + ".Ps");
        ChartData chart;
        FillRecording(chart, rows);
        SaveCurveFile(chart, file);
    }
    return file;
}

void SetRowThroughput(benchmark::State& state, const std::string& file) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(file)));
}

std::string ReadFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        std::abort();
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got <= 0)
            std::abort();
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return bytes;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
    ::close(fd);
}

void BM_LoadCurveFile(benchmark::State& state) {
    const std::string& file = RecordingFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ChartData chart;
        LoadCurveFile(chart, file);
        benchmark::DoNotOptimize(chart.PointCount(1));
    }
    SetRowThroughput(state, file);
}

// Reads the file, finds each line end with memchr, parses the cells with from_chars (a
// tab ends each) and stores every column.
void BM_LoadBaseline(benchmark::State& state) {
    const std::string& file = RecordingFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::string text = ReadFile(file);
        std::vector<double> columns[2 * ChartData::ChannelCount];
        const char* p = text.data();
        const char* const end = p + text.size();
        const auto lineEnd = [end](const char* from) {
            const void* found = std::memchr(from, '\n', static_cast<std::size_t>(end - from));
            return found != nullptr ? static_cast<const char*>(found) : end;
        };
        p = lineEnd(p) + 1; // the header
        while (p < end) {
            const char* const eol = lineEnd(p);
            for (auto& column : columns) {
                double value = 0;
                p = std::from_chars(p, eol, value).ptr + 1;
                column.push_back(value);
            }
            p = eol + 1;
        }
        benchmark::DoNotOptimize(columns[3].back());
    }
    SetRowThroughput(state, file);
}

void BM_SaveCurveFile(benchmark::State& state) {
    const std::string file = MemoryFolder().File("saved.Ps");
    ChartData chart;
    FillRecording(chart, static_cast<int>(state.range(0)));
    for (auto _ : state)
        SaveCurveFile(chart, file);
    SetRowThroughput(state, file);
}

// The CSV export of the same recording, beside the curve file's save.
void BM_SaveCsvFile(benchmark::State& state) {
    const std::string file = MemoryFolder().File("saved.csv");
    ChartData chart;
    FillRecording(chart, static_cast<int>(state.range(0)));
    for (auto _ : state)
        SaveCsvFile(chart, file);
    SetRowThroughput(state, file);
}

// The same text as a save (up to the rounding of exact ties and the exponent's form):
// to_chars at 15 significant digits into one buffer, then one write.
void BM_SaveBaseline(benchmark::State& state) {
    const std::string file = MemoryFolder().File("baseline.Ps");
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::string text = "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n";
        text.resize(text.size() + static_cast<std::size_t>(rows) * 4 * 25);
        char* out = text.data() + std::strlen("Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n");
        char* const end = text.data() + text.size();
        for (int second = 1; second <= rows; ++second) {
            for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
                out = std::to_chars(out, end, RecordingX(second), std::chars_format::general, 15).ptr;
                *out++ = '\t';
                out =
                    std::to_chars(out, end, RecordingY(channel, second), std::chars_format::general, 15).ptr;
                *out++ = channel + 1 < ChartData::ChannelCount ? '\t' : '\r';
            }
            *out++ = '\n';
        }
        text.resize(static_cast<std::size_t>(out - text.data()));
        WriteFile(file, text);
    }
    SetRowThroughput(state, file);
}

// What a save on disk adds on top of its CPU work: the final fsync of a saved file's size.
void BM_SaveFsync(benchmark::State& state) {
    const std::string bytes = ReadFile(RecordingFile(static_cast<int>(state.range(0))));
    const std::string file = DiskFolder().File("synced.Ps");
    for (auto _ : state) {
        state.PauseTiming();
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            std::abort();
        state.ResumeTiming();
        ::fsync(fd);
        ::close(fd);
    }
}

// Typical curve values (the X of each second, temperatures with one decimal), or
// doubles of every magnitude with all 17 digits significant.
std::vector<double> NumberValues(bool random) {
    std::vector<double> values;
    std::mt19937_64 generator(19);
    for (int second = 1; second <= 2048; ++second) {
        if (random) {
            values.push_back(std::ldexp(std::uniform_real_distribution<double>(1, 2)(generator),
                                        static_cast<int>(generator() % 200) - 100));
            values.push_back(-values.back() / 3);
        } else {
            values.push_back(RecordingX(second));
            values.push_back(RecordingY(0, second));
        }
    }
    return values;
}

void BM_FloatToText(benchmark::State& state) {
    const auto values = NumberValues(state.range(0) != 0);
    for (auto _ : state)
        for (double value : values)
            benchmark::DoNotOptimize(FloatToText(value));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

void BM_ToChars15Digits(benchmark::State& state) {
    const auto values = NumberValues(state.range(0) != 0);
    char buffer[64];
    for (auto _ : state)
        for (double value : values) {
            const auto result =
                std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
            benchmark::DoNotOptimize(std::string(buffer, result.ptr));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

// A chart X in whole milliseconds, as the analysis takes every point's time: recording ticks and
// times of a random spread.
void BM_MillisecondsOfDays(benchmark::State& state) {
    std::vector<double> days;
    std::mt19937_64 random(27);
    std::uniform_real_distribution<double> seconds(0, 86400);
    for (int tick = 0; tick < 1000; ++tick)
        days.push_back(tick % 2 == 0 ? DaysFromSeconds(tick / 2) : DaysFromSeconds(seconds(random)));
    for (auto _ : state)
        for (double x : days)
            benchmark::DoNotOptimize(MillisecondsOfDays(x));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(days.size()));
}

// The peak memory of loading a file in a fresh process, beyond that process's own, against
// the points' own memory: an X and a Y double and a null bit each.
void BM_LoadPeakMemory(benchmark::State& state) {
    const std::string& file = RecordingFile(static_cast<int>(state.range(0)));
    const auto peakKiB = [](const std::string& arguments, long& points) {
        const std::string command = std::string(CURVE_LOAD_PEAK_PATH) + arguments;
        FILE* child = ::popen(command.c_str(), "r");
        long kib = 0;
        if (child == nullptr || std::fscanf(child, "%ld %ld", &kib, &points) != 2 || ::pclose(child) != 0)
            std::abort();
        return kib;
    };
    long points = 0;
    double peak = 0;
    for (auto _ : state) {
        const long bare = peakKiB("", points);
        peak = static_cast<double>(peakKiB(" '" + file + "'", points) - bare);
    }
    state.counters["peak_MiB"] = peak / 1024;
    state.counters["points_MiB"] = static_cast<double>(points) * (16 + 1.0 / 8) / (1 << 20);
}

// One recording tick (a point on each line) at a given number of points: the typical tick
// (the mean of 65536, the store's growth included) costs as much at a million points as at
// a thousand, and the tick that outgrows a doubling store's room costs microseconds where
// a tick comes once a second (goal: within 1000 typical ticks).
void RecordingTicks(benchmark::State& state, int ticks) {
    const int held = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ChartData chart;
        FillRecording(chart, held);
        const auto start = std::chrono::steady_clock::now();
        for (int second = held + 1; second <= held + ticks; ++second)
            for (int channel = 0; channel < ChartData::ChannelCount; ++channel)
                chart.AddPoint(channel, RecordingX(second), RecordingY(channel, second));
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count() / ticks);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_RecordingTick(benchmark::State& state) {
    RecordingTicks(state, 65536);
}

// The single tick that adds point 2^20 + 1, where a store that doubles its room regrows.
void BM_RecordingTickAtRegrowth(benchmark::State& state) {
    RecordingTicks(state, 1);
}

constexpr int Rows5 = 100000;
constexpr int Rows6 = 1000000;
constexpr int Rows7 = 10000000;

const RatioGoal load5("load 10^5 rows / baseline", {"BM_LoadCurveFile/100000"}, {"BM_LoadBaseline/100000"},
                      1.3);
const RatioGoal load6("load 10^6 rows / baseline", {"BM_LoadCurveFile/1000000"}, {"BM_LoadBaseline/1000000"},
                      1.3);
const RatioGoal load7("load 10^7 rows / baseline", {"BM_LoadCurveFile/10000000"},
                      {"BM_LoadBaseline/10000000"}, 1.3);
const RatioGoal save5("save 10^5 rows (CPU) / baseline", {"BM_SaveCurveFile/100000"},
                      {"BM_SaveBaseline/100000"}, 1.3);
const RatioGoal save6("save 10^6 rows (CPU) / baseline", {"BM_SaveCurveFile/1000000"},
                      {"BM_SaveBaseline/1000000"}, 1.3);
const RatioGoal numbers("FloatToText / to_chars 15 digits", {"BM_FloatToText/0"}, {"BM_ToChars15Digits/0"},
                        1.3);
const RatioGoal randomNumbers("FloatToText / to_chars 15 (random)", {"BM_FloatToText/1"},
                              {"BM_ToChars15Digits/1"}, 1.3);
// A curve file whose first cell is one huge bad text (MB megabytes), refused with a short
// message, against a plain read of the same file. Quoting the whole cell once froze the
// window for minutes at 20 MB; the refusal must cost no more than reading the file.
std::string HugeBadCellFile(std::int64_t megabytes) {
    const std::string file = MemoryFolder().File("huge-" + std::to_string(megabytes) + ".Ps");
    if (!fs::exists(file)) {
        std::string text = "Line1(X)\tLine1(Y)\r\n1\t";
        text.append(static_cast<std::size_t>(megabytes) << 20, 'z');
        ReplaceFileContents(file, text + "\r\n");
    }
    return file;
}

void BM_RefuseHugeBadCell(benchmark::State& state) {
    const std::string file = HugeBadCellFile(state.range(0));
    std::size_t messageLength = 0;
    for (auto _ : state) {
        ChartData chart;
        try {
            LoadCurveFile(chart, file);
            state.SkipWithError("the bad cell was not refused");
        } catch (const Exception& error) {
            messageLength = error.Message().size();
        }
    }
    state.counters["message_bytes"] = static_cast<double>(messageLength);
}

void BM_ReadHugeCellFile(benchmark::State& state) {
    const std::string file = HugeBadCellFile(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWholeFile(file));
}

const RatioGoal hugeBadCell("refuse a 20 MB bad cell / read its file", {"BM_RefuseHugeBadCell/20"},
                            {"BM_ReadHugeCellFile/20"}, 1.5);

const RatioGoal memory("peak MiB, load 10^7 rows / points", {"BM_LoadPeakMemory/10000000", "peak_MiB"},
                       {"BM_LoadPeakMemory/10000000", "points_MiB"}, 1.3);
const RatioGoal tick("tick at 10^6 points / at 10^3", {"BM_RecordingTick/1000000"}, {"BM_RecordingTick/1000"},
                     1.3);
const RatioGoal regrowth("tick at 2^20 points / typical tick", {"BM_RecordingTickAtRegrowth/1048576"},
                         {"BM_RecordingTick/1000000"}, 1000);

} // namespace

BENCHMARK(BM_LoadCurveFile)->Arg(Rows5)->Arg(Rows6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBaseline)->Arg(Rows5)->Arg(Rows6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCurveFile)->Arg(Rows7)->Repetitions(3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBaseline)->Arg(Rows7)->Repetitions(3)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadPeakMemory)->Arg(Rows7)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_SaveCurveFile)->Arg(Rows5)->Arg(Rows6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCsvFile)->Arg(Rows5)->Arg(Rows6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBaseline)->Arg(Rows5)->Arg(Rows6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFsync)->Arg(Rows6)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatToText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToChars15Digits)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MillisecondsOfDays)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecordingTick)
    ->Arg(1000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kNanosecond);
BENCHMARK(BM_RecordingTickAtRegrowth)
    ->Arg(1 << 20)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kNanosecond);
BENCHMARK(BM_RefuseHugeBadCell)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadHugeCellFile)->Arg(20)->Unit(benchmark::kMillisecond);
