#include "meter/MeterTick.h"

#include "meter/CommPort.h"

namespace {

using Poll = bool (TCommPort::*)(std::int32_t&, std::uint8_t);

std::optional<std::int32_t> Read(TCommPort& port, Poll poll) {
    std::int32_t value = 0;
    if (!(port.*poll)(value, MeterAddress))
        return std::nullopt;
    return value;
}

} // namespace

MeterTick ReadMeterTick(TCommPort& port) {
    MeterTick tick;
    std::optional<std::int32_t>* const values[MeterTick::PollCount] = {&tick.Pv1, &tick.Pv2, &tick.RunState};
    const Poll polls[MeterTick::PollCount] = {&TCommPort::ReadPv1, &TCommPort::ReadPv2,
                                              &TCommPort::ReadRunState};
    try {
        // Completed is also the loop index and rises only after a poll returns, so if ReadPv2
        // throws, Completed stays 1 and only Pv1 is filled.
        for (; tick.Completed < MeterTick::PollCount; ++tick.Completed)
            *values[tick.Completed] = Read(port, polls[tick.Completed]);
    } catch (...) {
        tick.Failure = std::current_exception();
    }
    return tick;
}
