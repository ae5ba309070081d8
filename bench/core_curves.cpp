// Curve file speed: save and load at growing sizes, against a bare split-and-parse of the
// same text, and the number-to-text rule against the standard shortest conversion; the CSV
// export beside the save.
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "curves/ChartData.h"
#include "curves/CsvExport.h"
#include "curves/CurveFile.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A recording of the given length: one point a second on both lines, temperatures with
// one decimal as the meter reports them.
void FillRecording(ChartData& chart, int seconds) {
    RepaintHold hold(chart);
    for (int second = 1; second <= seconds; ++second) {
        chart.AddPoint(0, second / 86400.0, 20 + (second % 2500) * 0.1);
        chart.AddPoint(1, second / 86400.0, 18 + (second % 3100) * 0.1);
    }
}

// A private folder for the files of one benchmark, removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "bench-curves-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path = pattern;
    }
    ~ScratchFolder() { fs::remove_all(path); }
    std::string File(const char* name) const { return (path / name).string(); }

private:
    fs::path path;
};

void SetThroughput(benchmark::State& state, const std::string& file) {
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(file)));
}

void BM_SaveCurveFile(benchmark::State& state) {
    ScratchFolder folder;
    const std::string file = folder.File("saved.Ps");
    ChartData chart;
    FillRecording(chart, static_cast<int>(state.range(0)));
    for (auto _ : state)
        SaveCurveFile(chart, file);
    SetThroughput(state, file);
}

// The CSV export of the same recording, beside the curve file's save.
void BM_SaveCsvFile(benchmark::State& state) {
    ScratchFolder folder;
    const std::string file = folder.File("saved.csv");
    ChartData chart;
    FillRecording(chart, static_cast<int>(state.range(0)));
    for (auto _ : state)
        SaveCsvFile(chart, file);
    SetThroughput(state, file);
}

void BM_LoadCurveFile(benchmark::State& state) {
    ScratchFolder folder;
    const std::string file = folder.File("loaded.Ps");
    {
        ChartData chart;
        FillRecording(chart, static_cast<int>(state.range(0)));
        SaveCurveFile(chart, file);
    }
    for (auto _ : state) {
        ChartData chart;
        LoadCurveFile(chart, file);
        benchmark::DoNotOptimize(chart.PointCount(1));
    }
    SetThroughput(state, file);
}

// The least any loader must do: read the file, split lines and cells, parse every number.
void BM_LoadBaselineSplitAndParse(benchmark::State& state) {
    ScratchFolder folder;
    const std::string file = folder.File("baseline.Ps");
    {
        ChartData chart;
        FillRecording(chart, static_cast<int>(state.range(0)));
        SaveCurveFile(chart, file);
    }
    for (auto _ : state) {
        const std::string text = ReadWholeFile(file);
        const char* p = text.data();
        const char* const end = p + text.size();
        while (p < end && *p != '\r' && *p != '\n') // header
            ++p;
        double sum = 0;
        while (p < end) {
            while (p < end && (*p == '\r' || *p == '\n'))
                ++p;
            while (p < end && *p != '\r' && *p != '\n') {
                const char* cellEnd = p;
                while (cellEnd < end && *cellEnd != '\t' && *cellEnd != '\r' && *cellEnd != '\n')
                    ++cellEnd;
                double value = 0;
                std::from_chars(p, cellEnd, value);
                sum += value;
                p = cellEnd < end && *cellEnd == '\t' ? cellEnd + 1 : cellEnd;
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    SetThroughput(state, file);
}

std::vector<double> TypicalValues() {
    std::vector<double> values;
    for (int second = 1; second <= 2048; ++second) {
        values.push_back(second / 86400.0);
        values.push_back(20 + (second % 2500) * 0.1);
    }
    return values;
}

void BM_FloatToText(benchmark::State& state) {
    const auto values = TypicalValues();
    for (auto _ : state)
        for (double value : values)
            benchmark::DoNotOptimize(FloatToText(value));
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

void BM_ToCharsShortest(benchmark::State& state) {
    const auto values = TypicalValues();
    char buffer[64];
    for (auto _ : state)
        for (double value : values) {
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            benchmark::DoNotOptimize(std::string(buffer, result.ptr));
        }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}

} // namespace

BENCHMARK(BM_SaveCurveFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveCsvFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCurveFile)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBaselineSplitAndParse)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloatToText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToCharsShortest)->Unit(benchmark::kMicrosecond);
