// The run catalogue's goals. Filtering 10^5 catalogued runs, as the Runs page does at each keystroke
// (a count and the first page of rows, sorted three ways): below 100 ms per iteration. A first
// catalogue of run files of 600 points each against reading them with the curve reader alone: at most
// 1.5x in wall time, the time a user waits for it (the median of five, as the machine's other load
// bends each); the CPU time of all threads is compared beside it, as the catalogue reads on several
// threads and the reader alone on one. A second start with nothing changed (open, check and
// refresh): below 0.5 s.
// Cataloguing a finished run, the GUI thread's part (posting the job, taking the answer, reading a
// page again): at most 20 ms ("longest_stall_ms"). The files' benchmarks use 1000 files unless
// CATALOGUE_BENCH_FILES says more (10000 is the goal's size; its files take about 250 MB in TMPDIR).
#include "app/catalogue/CatalogueRefresh.h"
#include "app/catalogue/CatalogueWorker.h"
#include "app/catalogue/RunCatalogue.h"
#include "catalogue/CatalogueEntry.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"
#include "curves/CurveFileOpen.h"
#include "support/GuiStallWatch.h"
#include "support/RatioReport.h"
#include "support/UniqueFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

constexpr int CataloguedRuns = 100000;
constexpr int PointsPerRun = 600;

int RunFileCount() {
    const char* count = std::getenv("CATALOGUE_BENCH_FILES");
    return count != nullptr && std::atoi(count) > 0 ? std::atoi(count) : 1000;
}

// Made once for every benchmark of the program, removed at its end.
struct BenchFolders {
    BenchFolders() : root(CreateUniqueFolder("bench-catalogue-")) {}
    ~BenchFolders() { fs::remove_all(root); }

    const fs::path root;
};

const BenchFolders& Folders() {
    static const BenchFolders folders;
    return folders;
}

CatalogueEntry SyntheticEntry(int index) {
    static const char* const operators[] = {"Anna", "Bob", "Chen Wei", "Dragan", "Eva Müller"};
    static const char* const profiles[] = {"BGA rework", "Lead-free", "SnPb", "QFN"};
    CatalogueEntry entry;
    entry.Path = "/runs/run " + std::to_string(index) + ".Ps";
    entry.FileName = "run " + std::to_string(index) + ".Ps";
    char start[32];
    std::snprintf(start, sizeof start, "20%02d-%02d-%02dT%02d:%02d:00", 20 + index / 40000,
                  1 + index / 3400 % 12, 1 + index / 120 % 28, index / 5 % 24, index % 60);
    entry.Start = start;
    entry.DurationSeconds = 600;
    entry.Info.Board = "SN-" + std::to_string(100000 + index * 7 % 900000);
    entry.Info.Operator = operators[index % 5];
    entry.Info.Job = "J-" + std::to_string(index / 50);
    entry.Info.Note = index % 10 == 0 ? "voids under U" + std::to_string(index % 17) : "";
    entry.Info.Profile = profiles[index % 4];
    entry.OverallVerdict = index % 7 == 0 ? Verdict::Fail : Verdict::Pass;
    entry.WindowIndex = index % 97;
    for (int line = 0; line < 2; ++line) {
        CatalogueLine figures;
        figures.Name = line == 0 ? "Line1" : "Line2";
        figures.Points = PointsPerRun;
        figures.Figures.Peak = 240 + index % 13 - line * 4;
        figures.Figures.TimeAboveLiquidus = 60 + index % 11;
        entry.Lines.push_back(figures);
    }
    return entry;
}

std::string LargeCatalogue() {
    static const std::string database = [] {
        const std::string file = (Folders().root / "large.sqlite").u8string();
        RunCatalogue catalogue(file);
        std::vector<CatalogueEntry> batch;
        for (int index = 0; index < CataloguedRuns; ++index) {
            batch.push_back(SyntheticEntry(index));
            if (batch.size() == 5000) {
                catalogue.Apply(batch, {});
                batch.clear();
            }
        }
        catalogue.Apply(batch, {});
        return file;
    }();
    return database;
}

// What a user types into the search box, a keystroke at a time, then the filters they set.
const char* const Keystrokes[] = {"S",  "SN",  "SN-",  "SN-1", "SN-12", "SN-123", "a",
                                  "an", "ann", "anna", "v",    "vo",    "voi",    "void"};

void BM_FilterKeystroke(benchmark::State& state) {
    RunCatalogue catalogue(LargeCatalogue(), CatalogueOpening::Trust);
    CatalogueQuery query;
    query.SortColumn = static_cast<CatalogueColumn>(state.range(0));
    std::size_t keystroke = 0;
    double rows = 0;
    for (auto _ : state) {
        query.Filter = {};
        query.Filter.Search = Keystrokes[keystroke++ % std::size(Keystrokes)];
        if (keystroke % 3 == 0)
            query.Filter.RunVerdict = Verdict::Fail;
        if (keystroke % 4 == 0)
            query.Filter.Since = "2021-01-01";
        rows += catalogue.Count(query.Filter);
        benchmark::DoNotOptimize(catalogue.Page(query, 0, 100));
    }
    state.counters["rows_found"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
}

void WriteRunFile(const fs::path& path, double peak) {
    ChartData chart;
    for (int second = 0; second < PointsPerRun; ++second) {
        const double rise = 1 - std::abs(second - PointsPerRun / 2.0) / (PointsPerRun / 2.0);
        chart.AddPoint(0, second / 86400.0, 25 + (peak - 25) * rise);
        chart.AddPoint(1, second / 86400.0, 20 + (peak - 25) * rise);
    }
    SaveCurveFile(chart, path.u8string());
}

CatalogueSources RunFiles() {
    static const CatalogueSources sources = [] {
        const fs::path runs = Folders().root / "runs";
        fs::create_directories(runs);
        for (int index = 0; index < RunFileCount(); ++index)
            WriteRunFile(runs / ("run " + std::to_string(index) + ".Ps"), 235 + index % 20);
        CatalogueSources made;
        made.RunsFolder = runs.u8string();
        made.NormFolder = (Folders().root / "norms").u8string();
        return made;
    }();
    return sources;
}

void BM_ReadRunFilesOnly(benchmark::State& state) {
    const CatalogueSources sources = RunFiles();
    for (auto _ : state) {
        for (const auto& file : fs::directory_iterator(sources.RunsFolder)) {
            if (file.path().extension() != ".Ps")
                continue;
            ChartData chart;
            LoadCurveFileAsOpen(chart, file.path().u8string());
            benchmark::DoNotOptimize(chart.PointCount(0));
        }
    }
    state.counters["files"] = RunFileCount();
}

void BM_FirstCatalogue(benchmark::State& state) {
    const CatalogueSources sources = RunFiles();
    for (auto _ : state) {
        state.PauseTiming();
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(CatalogueDatabaseFile(sources) + suffix);
        state.ResumeTiming();
        RunCatalogue catalogue(CatalogueDatabaseFile(sources));
        if (RefreshCatalogue(catalogue, sources).Analysed != RunFileCount())
            state.SkipWithError("not every file was catalogued");
    }
    state.counters["files"] = RunFileCount();
}

void BM_SecondStart(benchmark::State& state) {
    const CatalogueSources sources = RunFiles();
    {
        RunCatalogue catalogue(CatalogueDatabaseFile(sources));
        RefreshCatalogue(catalogue, sources);
    }
    for (auto _ : state) {
        RunCatalogue catalogue(CatalogueDatabaseFile(sources));
        if (RefreshCatalogue(catalogue, sources).Unchanged != RunFileCount())
            state.SkipWithError("files were catalogued again");
    }
    state.counters["files"] = RunFileCount();
}

// A run ends while the catalogue holds 10^5 runs: the window posts it to the worker, takes the
// answer and reads its first page again; the watch measures how long its thread was held.
void BM_RunEndedGuiPart(benchmark::State& state) {
    const fs::path runs = Folders().root / "ended";
    fs::create_directories(runs);
    fs::copy_file(LargeCatalogue(), runs / "catalogue.sqlite", fs::copy_options::overwrite_existing);
    CatalogueSources sources;
    sources.RunsFolder = runs.u8string();
    sources.NormFolder = (Folders().root / "norms").u8string();
    CatalogueWorker worker(sources);
    RunCatalogue reader(CatalogueDatabaseFile(sources), CatalogueOpening::Trust);
    int ended = 0;
    QObject::connect(&worker, &CatalogueWorker::RunCatalogued, [&] {
        CatalogueQuery query;
        benchmark::DoNotOptimize(reader.Page(query, 0, 100));
        ++ended;
    });
    double longest = 0;
    int index = 0;
    for (auto _ : state) {
        const fs::path run = runs / ("ended " + std::to_string(index++) + ".Ps");
        WriteRunFile(run, 245);
        GuiStallWatch watch;
        const int before = ended;
        RunInfo info;
        info.Board = "SN-" + std::to_string(index);
        worker.RunEnded(QString::fromStdString(run.u8string()), info);
        QElapsedTimer waited;
        waited.start();
        while (ended == before && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        longest = std::max(longest, static_cast<double>(watch.LongestGapMs()));
    }
    state.counters["longest_stall_ms"] = longest;
}

const RatioGoal firstCatalogue("first catalogue / reading the files alone", {"BM_FirstCatalogue"},
                               {"BM_ReadRunFilesOnly"}, 1.5);
const RatioGoal firstCatalogueCpu("the same in CPU time of all threads", {"BM_FirstCatalogue", CpuTime},
                                  {"BM_ReadRunFilesOnly", CpuTime}, 1.5);

} // namespace

BENCHMARK(BM_FilterKeystroke)
    ->Arg(static_cast<int>(CatalogueColumn::Start))
    ->Arg(static_cast<int>(CatalogueColumn::Peak1))
    ->Arg(static_cast<int>(CatalogueColumn::Board))
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRunFilesOnly)
    ->Iterations(1)
    ->Repetitions(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstCatalogue)
    ->Iterations(1)
    ->Repetitions(5)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondStart)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunEndedGuiPart)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
