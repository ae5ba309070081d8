#pragma once

#include "meter/MeterTick.h"
#include "recording/TickRow.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

// A reading of the monotonic clock: it never goes back and does not jump when the wall clock is set.
using MonotonicTime = std::chrono::steady_clock::time_point;

// What the recording loop is doing.
enum class RunPhase {
    Idle,      // no ticks: the timer is off
    Recording, // Run is down and the timer records
    Tail,      // the meter has ended its run; the timer records its last ticks
};

// What one tick did to the run, besides the rows it recorded.
struct TickResult {
    // The seconds since the last tick, in order: a row of null points for each second that no
    // tick recorded (ticks skipped while the meter's port was away), then the tick's own row with
    // both lines' points at its second: a reading, or none for a null point (the line breaks
    // there). The chart shows them and the archive writes them, as these rows.
    std::vector<TickRow> Rows;
    // The meter reported its run ended while Run was down: the button comes up.
    bool ReleasesRun = false;
    // The tick counted the tail's last stopped state: no more ticks.
    bool EndsTicking = false;
};

// How the meter took a start command.
enum class StartOutcome { Accepted, Refused };

// The recording loop's state machine, without a window, a timer or a port: Run and Stop, the
// once-a-second ticks with their points, the meter's last seconds (the tail) and the gaps while
// the meter's port is away. The caller runs the meter's exchanges and hands in what they gave,
// with the clock's reading: a point's x is the whole seconds since the start by the clock, so
// that a tick that never came leaves a null point at its second instead of pulling the later
// points early.
class Recording {
public:
    // The recording stops for good on the tick that brings the stopped count to this.
    static constexpr std::int32_t TailTicks = 45;

    // After a start command: accepted, the time restarts from now and the ticks run; refused,
    // the ticks stay as they were (a tail goes on). Either way Run counts as down and the tail
    // counts its stopped ticks from 0 again.
    void Start(StartOutcome outcome, MonotonicTime now);
    // Run came up (the user stopped, or a file replaces the chart): no more ticks.
    void Stop();
    // One tick, begun at now: its second is the clock's whole seconds since the start, and at
    // least the second after the last tick's (ticks that come early still get a second each).
    // Both lines' points come from the polls; none when the port was not open. Polls that a
    // port error cut short give null points from the failing one on. Before any accepted
    // start there is no clock to go by: each tick is a second more.
    TickResult Tick(const std::optional<MeterTick>& polls, MonotonicTime now);

    bool Ticking() const { return ticking; }
    bool RunDown() const { return runDown; }
    RunPhase Phase() const;
    double ElapsedSeconds() const { return elapsedSeconds; }
    std::int32_t StopCountdown() const { return stopCountdown; }
    // The ticks the tail still records.
    int TailTicksLeft() const;

private:
    bool ticking = false;
    bool runDown = false;
    // The last tick's second.
    double elapsedSeconds = 0;
    std::optional<MonotonicTime> started;
    // Ticks, since Run last went down, on which the meter reported that it had stopped.
    std::int32_t stopCountdown = 0;
};
