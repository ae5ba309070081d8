#pragma once

#include <string>

// Ratios printed after a benchmark run, each figure the median of the repetitions when
// there are some: "load 10^6 rows: 190 ms / 82 ms = 2.32x (goal <= 1.30x)". Ratios within
// one run are what count on a shared machine.

// The counter name that picks a benchmark's CPU time even where it measures real time.
inline const char CpuTime[] = "cpu_time";

// A benchmark's figure: its time per iteration (real or manual time when it uses them,
// else CPU time) or, when counter is given, that counter (CpuTime: its CPU time).
struct BenchFigure {
    BenchFigure(std::string benchmark, std::string counter = {})
        : benchmark(std::move(benchmark)), counter(std::move(counter)) {}
    std::string benchmark; // "BM_Name/arg", without the repetitions suffix
    std::string counter;   // empty for the time
};

// Registers a ratio at static initialisation, as BENCHMARK registers benchmarks.
struct RatioGoal {
    RatioGoal(std::string label, BenchFigure numerator, BenchFigure denominator, double goal);
};

// Runs the benchmarks chosen on the command line with the console output, then prints
// every registered ratio whose figures were both measured.
int RunBenchmarksWithRatios(int argc, char** argv);
