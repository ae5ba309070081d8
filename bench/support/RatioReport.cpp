/*
 * Collects ratio goals registered by RatioGoal objects, runs the benchmarks through a console
 * reporter that keeps each benchmark's median or sole run as seconds and counters under
 * "name/args#counter" keys, and prints each goal's ratio when the run ends.
 */
#include "support/RatioReport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Ratio {
    std::string label;
    BenchFigure numerator;
    BenchFigure denominator;
    double goal;
};

// A function-local static, so RatioGoal objects built during other files' static initialization
// find the list already constructed.
std::vector<Ratio>& Ratios() {
    static std::vector<Ratio> ratios;
    return ratios;
}

// isTime makes Text print the value in seconds-based units; counters print as plain numbers.
struct Figure {
    double value = 0;
    bool isTime = false;
};

// Lets figures of benchmarks with different units compare directly, e.g. 2.5 in kMillisecond
// becomes 0.0025 s.
double SecondsPerUnit(benchmark::TimeUnit unit) {
    switch (unit) {
    case benchmark::kNanosecond:
        return 1e-9;
    case benchmark::kMicrosecond:
        return 1e-6;
    case benchmark::kMillisecond:
        return 1e-3;
    case benchmark::kSecond:
        return 1;
    }
    return 1;
}

// For BM_LoadBaseline with args 100000 and an empty counter this gives "BM_LoadBaseline/100000#",
// the same form Find builds from a BenchFigure.
std::string KeyOf(const benchmark::BenchmarkReporter::Run& run, const std::string& counter) {
    const auto& name = run.run_name;
    return name.function_name + (name.args.empty() ? "" : "/" + name.args) + "#" + counter;
}

// The console output, keeping the median of each benchmark's repetitions (or its only
// run) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // An errored run stores no figure, so every ratio needing it is skipped in Finalize.
            if (run.error_occurred)
                continue;
            // With repetitions only the median aggregate is kept, so the per-repetition runs never
            // overwrite it.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single)
                continue;
            const std::string& timeType = run.run_name.time_type;
            // Real- or manual-time benchmarks are weighed by wall time and the rest by CPU time,
            // while the CpuTime key always holds CPU time.
            const bool realTime = timeType.find("real_time") != std::string::npos ||
                                  timeType.find("manual_time") != std::string::npos;
            const double time = realTime ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime();
            figures[KeyOf(run, "")] = {time * SecondsPerUnit(run.time_unit), true};
            figures[KeyOf(run, CpuTime)] = {run.GetAdjustedCPUTime() * SecondsPerUnit(run.time_unit), true};
            for (const auto& [name, counter] : run.counters)
                figures[KeyOf(run, name)] = {counter.value, false};
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatios (medians of one run):\n");
        for (const Ratio& ratio : Ratios()) {
            const Figure* top = Find(ratio.numerator);
            const Figure* bottom = Find(ratio.denominator);
            // A missing figure or a zero denominator skips the goal instead of dividing by zero.
            if (top == nullptr || bottom == nullptr || bottom->value == 0)
                continue;
            const double factor = top->value / bottom->value;
            // A factor equal to the goal passes; only a larger one is marked MISSED.
            std::printf("  %-40s %s / %s = %.2fx (goal <= %.2fx)%s\n", ratio.label.c_str(),
                        Text(*top).c_str(), Text(*bottom).c_str(), factor, ratio.goal,
                        factor <= ratio.goal ? "" : "  MISSED");
        }
        std::fflush(stdout);
    }

private:
    const Figure* Find(const BenchFigure& figure) const {
        const auto found = figures.find(figure.benchmark + "#" + figure.counter);
        return found == figures.end() ? nullptr : &found->second;
    }

    // Chooses the unit by magnitude, e.g. 0.0025 s prints as "2.5 ms".
    static std::string Text(const Figure& figure) {
        char text[32];
        if (!figure.isTime)
            std::snprintf(text, sizeof text, "%.1f", figure.value);
        else if (figure.value >= 1)
            std::snprintf(text, sizeof text, "%.2f s", figure.value);
        else if (figure.value >= 1e-3)
            std::snprintf(text, sizeof text, "%.1f ms", figure.value * 1e3);
        else if (figure.value >= 1e-6)
            std::snprintf(text, sizeof text, "%.2f us", figure.value * 1e6);
        else
            std::snprintf(text, sizeof text, "%.1f ns", figure.value * 1e9);
        return text;
    }

    std::map<std::string, Figure> figures;
};

} // namespace

RatioGoal::RatioGoal(std::string label, BenchFigure numerator, BenchFigure denominator, double goal) {
    Ratios().push_back({std::move(label), std::move(numerator), std::move(denominator), goal});
}

int RunBenchmarksWithRatios(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Returns 1 before any benchmark runs when arguments remain that the library did not consume.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
