// Probing ports for the meter: probes of different ports run at the same time, so eight ports
// take about as long as one (the poll's fixed wait plus the opening).

#include "meter/MeterProbe.h"
#include "support/MeterSim.h"
#include "support/RatioReport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

void BM_ProbeMeters(benchmark::State& state) {
    std::vector<std::unique_ptr<MeterSim>> meters;
    std::vector<std::string> devices;
    for (int i = 0; i < state.range(0); ++i) {
        meters.push_back(std::make_unique<MeterSim>());
        devices.push_back(meters.back()->Path());
    }
    for (auto _ : state) {
        for (const ProbeOutcome& outcome : ProbeDevices(devices, "")) {
            if (outcome.Result != ProbeResult::Meter) {
                state.SkipWithError("a simulated meter did not answer the probe");
                return;
            }
        }
    }
}

const RatioGoal probes("probe 8 ports at once / 1 port", {"BM_ProbeMeters/8"}, {"BM_ProbeMeters/1"}, 1.5);

} // namespace

BENCHMARK(BM_ProbeMeters)->Arg(1)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
