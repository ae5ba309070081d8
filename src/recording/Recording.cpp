/*
 * Keeps the elapsed-second clock of a recording and turns each tick's polls into table rows. Start
 * arms runDown and, when accepted, resets the clock. Each Tick fills skipped seconds with empty
 * rows and records the readings. Once a run state of 0 is read, it releases the run the first time
 * and counts tail ticks until TailTicks ends ticking. Stop clears both flags.
 */
#include "recording/Recording.h"

#include "curves/ElapsedTime.h"

#include <algorithm>

void Recording::Start(StartOutcome outcome, MonotonicTime now) {
    runDown = true;
    stopCountdown = 0;
    if (outcome == StartOutcome::Accepted) {
        elapsedSeconds = 0;
        started = now;
        ticking = true;
    }
}

void Recording::Stop() {
    runDown = false;
    ticking = false;
}

TickResult Recording::Tick(const std::optional<MeterTick>& polls, MonotonicTime now) {
    TickResult result;
    const double onTheClock =
        started ? static_cast<double>(std::chrono::floor<std::chrono::seconds>(now - *started).count()) : 0;
    // Example: last second 5 and 8.4 s on the clock since the start give second 8, so empty rows
    // for 6 and 7 come before row 8; a tick that comes early still advances to 6.
    const double second = std::max(elapsedSeconds + 1, onTheClock);
    for (double missed = elapsedSeconds + 1; missed < second; ++missed)
        result.Rows.push_back({DaysFromSeconds(missed), {}});
    elapsedSeconds = second;
    TickRow& row = result.Rows.emplace_back();
    row.X = DaysFromSeconds(second);
    if (!polls)
        return result;

    // A poll that got no usable reply, or that a port error cut off, has no value.
    const std::optional<std::int32_t> readings[] = {polls->Pv1, polls->Pv2};
    for (std::size_t line = 0; line < row.Y.size(); ++line)
        if (readings[line])
            row.Y[line] = static_cast<double>(*readings[line]);

    // A lost reply must not end a recording: only a run state actually read as 0 counts.
    if (polls->RunState.value_or(1) != 0)
        return result;
    // Only the first stopped tick after Start releases the run; later ones just count down the
    // tail.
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
    // Ticking with runDown cleared means the meter has stopped and the tail is being recorded.
    return runDown ? RunPhase::Recording : RunPhase::Tail;
}

int Recording::TailTicksLeft() const {
    return std::max(0, TailTicks - stopCountdown);
}
