#pragma once

#include "meter/MeterTick.h"
#include "recording/TickRow.h"

#include <cstdint>
#include <optional>

// What the recording loop is doing.
enum class RunPhase {
    Idle,      // no ticks: the timer is off
    Recording, // Run is down and the timer records
    Tail,      // the meter has ended its run; the timer records its last ticks
};

// What one tick did to the run, besides the row it recorded.
struct TickResult {
    // Both lines' points at the tick's second: a reading, or none for a null point (the line
    // breaks there). The chart shows them and the archive writes them, as this one row.
    TickRow Row;
    // The meter reported its run ended while Run was down: the button comes up.
    bool ReleasesRun = false;
    // The tick counted the tail's last stopped state: no more ticks.
    bool EndsTicking = false;
};

// How the meter took a start command.
enum class StartOutcome { Accepted, Refused };

// The recording loop's state machine, without a window, a timer or a port: Run and Stop, the
// once-a-second ticks with their points, the meter's last seconds (the tail) and the gaps while
// the meter's port is away. The caller runs the meter's exchanges and hands in what they gave.
class Recording {
public:
    // The recording stops for good on the tick that brings the stopped count to this.
    static constexpr std::int32_t TailTicks = 45;

    // After a start command: accepted, the time restarts and the ticks run; refused, the ticks
    // stay as they were (a tail goes on). Either way Run counts as down and the tail counts
    // its stopped ticks from 0 again.
    void Start(StartOutcome outcome);
    // Run came up (the user stopped, or a file replaces the chart): no more ticks.
    void Stop();
    // One tick: a second more, and both lines' points from the polls; none when the port was
    // not open. Polls that a port error cut short give null points from the failing one on.
    TickResult Tick(const std::optional<MeterTick>& polls);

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
    // A count of ticks: x grows by exactly one second per tick, however long ticks take apart.
    double elapsedSeconds = 0;
    // Ticks, since Run last went down, on which the meter reported that it had stopped.
    std::int32_t stopCountdown = 0;
};
