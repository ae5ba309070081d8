#pragma once

#include <cstdint>
#include <exception>
#include <optional>

class TCommPort;

// What one recording tick read from the meter: line 1, line 2 and the run state, polled in
// this order. A poll without a usable reply gives no value. A port error ends the polls at the
// one that raised it: Completed counts the polls before it and Failure holds the error, so the
// window applies what came before and then reports it, as if the polls had run in its handler.
struct MeterTick {
    std::optional<std::int32_t> Pv1;
    std::optional<std::int32_t> Pv2;
    std::optional<std::int32_t> RunState;
    int Completed = 0;
    std::exception_ptr Failure;

    static constexpr int PollCount = 3;
};

MeterTick ReadMeterTick(TCommPort& port);
