#include "recording/Recording.h"

#include "curves/ElapsedTime.h"

#include <algorithm>

void Recording::Start(StartOutcome outcome) {
    runDown = true;
    stopCountdown = 0;
    if (outcome == StartOutcome::Accepted) {
        elapsedSeconds = 0;
        ticking = true;
    }
}

void Recording::Stop() {
    runDown = false;
    ticking = false;
}

TickResult Recording::Tick(const std::optional<MeterTick>& polls) {
    TickResult result;
    elapsedSeconds += 1;
    result.Row.X = DaysFromSeconds(elapsedSeconds);
    if (!polls)
        return result;

    // A poll that got no usable reply, or that a port error cut off, has no value.
    const std::optional<std::int32_t> readings[] = {polls->Pv1, polls->Pv2};
    for (std::size_t line = 0; line < result.Row.Y.size(); ++line)
        if (readings[line])
            result.Row.Y[line] = static_cast<double>(*readings[line]);

    // A lost reply must not end a recording: only a run state actually read as 0 counts.
    if (polls->RunState.value_or(1) != 0)
        return result;
    if (runDown) {
        runDown = false;
        result.ReleasesRun = true;
    }
    ++stopCountdown;
    if (stopCountdown >= TailTicks) {
        ticking = false;
        result.EndsTicking = true;
    }
    return result;
}

RunPhase Recording::Phase() const {
    if (!ticking)
        return RunPhase::Idle;
    return runDown ? RunPhase::Recording : RunPhase::Tail;
}

int Recording::TailTicksLeft() const {
    return std::max(0, TailTicks - stopCountdown);
}
