// Reflow analysis speed: a recording analysed tick by tick (each tick takes in only its own
// points, so the time per point stays flat as the recording grows) against the whole-file
// analysis of a loaded curve, at 10^4 to 10^6 points a line; and the verdict against a norm
// judged after every tick, which must add a constant per tick.
#include "analysis/CurveAnalysis.h"
#include "analysis/NormFile.h"
#include "analysis/NormPresets.h"
#include "analysis/ProcessWindow.h"
#include "curves/ChartData.h"
#include "curves/ElapsedTime.h"

#include "support/RatioReport.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A reflow-like curve: up to 250 degrees and down again every 400 s.
double Temperature(int second, int channel) {
    return 25 + 225 * std::fabs(std::sin(second / 255.0 + channel)) + (second % 7) * 0.1;
}

void FillRecording(ChartData& chart, int seconds) {
    RepaintHold hold(chart);
    for (int second = 1; second <= seconds; ++second) {
        for (int channel = 0; channel < ChartData::ChannelCount; ++channel)
            chart.AddPoint(channel, DaysFromSeconds(second), Temperature(second, channel));
    }
}

// Every tick adds a point to each line and updates the analysis, as the window does; with
// failed polls, every point is made null right after it was added (the analysis sees it both ways).
// With a norm, the verdict is judged after every tick as well.
void RecordTickByTick(benchmark::State& state, bool failedPolls, const ProcessNorm* norm = nullptr) {
    const int seconds = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        ChartData chart;
        chart.ReservePoints(0, seconds);
        chart.ReservePoints(1, seconds);
        ChartAnalyzer analyzer;
        state.ResumeTiming();
        for (int second = 1; second <= seconds; ++second) {
            for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
                const int index =
                    chart.AddPoint(channel, DaysFromSeconds(second), Temperature(second, channel));
                analyzer.Update(chart);
                if (failedPolls) {
                    chart.SetPointNull(channel, index, true);
                    analyzer.Update(chart);
                }
            }
            if (norm != nullptr)
                benchmark::DoNotOptimize(JudgeProcess(analyzer.Result(), *norm));
            else
                benchmark::DoNotOptimize(analyzer.Result());
        }
    }
    state.SetItemsProcessed(state.iterations() * seconds * ChartData::ChannelCount);
}

void BM_AnalysisTickByTick(benchmark::State& state) {
    RecordTickByTick(state, false);
}
BENCHMARK(BM_AnalysisTickByTick)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);

void BM_AnalysisTickByTickFailedPolls(benchmark::State& state) {
    RecordTickByTick(state, true);
}
BENCHMARK(BM_AnalysisTickByTickFailedPolls)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);

void BM_VerdictTickByTick(benchmark::State& state) {
    const ProcessNorm norm = ParseNormText(NormPresets().front().Text, NormPresets().front().FileName);
    RecordTickByTick(state, false, &norm);
}
BENCHMARK(BM_VerdictTickByTick)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);

// Constant work per tick: a hundred times the ticks take at most 1.3 times a hundred times as long,
// and judging costs no more than the analysis itself.
const RatioGoal verdictGrowth("verdict tick by tick, 10^6 / 10^4 points", {"BM_VerdictTickByTick/1000000"},
                              {"BM_VerdictTickByTick/10000"}, 130);
const RatioGoal verdictCost("verdict tick by tick / analysis alone, 10^6 points",
                            {"BM_VerdictTickByTick/1000000"}, {"BM_AnalysisTickByTick/1000000"}, 2);

// A loaded file is analysed once, after loading.
void BM_AnalysisOfLoadedFile(benchmark::State& state) {
    const int seconds = static_cast<int>(state.range(0));
    ChartData chart;
    FillRecording(chart, seconds);
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalyzeChart(chart, {}));
    state.SetItemsProcessed(state.iterations() * seconds * ChartData::ChannelCount);
}
BENCHMARK(BM_AnalysisOfLoadedFile)
    ->RangeMultiplier(10)
    ->Range(10'000, 1'000'000)
    ->Unit(benchmark::kMillisecond);

} // namespace
