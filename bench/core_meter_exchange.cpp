// Time each kind of meter exchange costs beyond its fixed wait, against the simulated meter on a
// pseudo-terminal. The fixed waits pace the link on purpose; what is measured here is what the port
// calls add on top (goal: at most 5 ms per exchange).

#include "meter/CommPort.h"
#include "support/MeterSim.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

struct MeterLink {
    MeterLink() {
        port.SetPortName(sim.Path());
        port.SetBaud(9600);
        port.SetParityMode(2);
        port.SetDataBits(7);
        port.SetStopBitsMode(0);
        port.Open();
    }

    MeterSim sim;
    TCommPort port;
};

TCommPort& Port() {
    static MeterLink link;
    return link.port;
}

template <typename Exchange>
void MeasureOverhead(benchmark::State& state, double fixedWaitMs, Exchange exchange) {
    TCommPort& port = Port();
    double totalMs = 0;
    double worstMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const bool answered = exchange(port);
        const double overheadMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() -
            fixedWaitMs;
        if (!answered) {
            state.SkipWithError("the simulated meter gave no usable reply");
            return;
        }
        totalMs += overheadMs;
        worstMs = std::max(worstMs, overheadMs);
    }
    state.counters["overhead_ms"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
    state.counters["worst_overhead_ms"] = worstMs;
}

void BM_Select(benchmark::State& state) {
    MeasureOverhead(state, 150, [](TCommPort& port) { return port.SetRunState(false, MeterAddress); });
}

void BM_Poll4(benchmark::State& state) {
    MeasureOverhead(state, 100, [](TCommPort& port) {
        std::int32_t value = 0;
        return port.ReadPv1(value, MeterAddress);
    });
}

void BM_SegmentPoll(benchmark::State& state) {
    MeasureOverhead(state, 100, [](TCommPort& port) {
        std::int32_t value = 0;
        return port.ReadSegmentRate(value, MeterAddress, 1);
    });
}

void BM_SegmentWrite(benchmark::State& state) {
    MeasureOverhead(state, 70,
                    [](TCommPort& port) { return port.WriteSegmentLevel("245", MeterAddress, 3); });
}

// Every iteration costs its fixed wait, so a handful is enough.
BENCHMARK(BM_Select)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Poll4)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentPoll)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SegmentWrite)->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
