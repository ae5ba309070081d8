/*
 * Simulates a heated process that follows a stored eight-segment profile, and the two temperatures
 * it drives. Advance splits time into steps of at most half a second. Each step first moves the
 * set point through the profile in AdvanceProgram, ramping and then holding segment by segment. It
 * then pulls both lines toward the set point, or toward room temperature once the run has stopped.
 * The Meter reads and writes segments and starts or stops the run between calls.
 */
#include "Process.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double RoomTemperature = 25.0;
// Line 1 sits close to the heater, line 2 (the board) follows it more slowly.
constexpr double Line1Lag = 15.0;
constexpr double Line2Lag = 40.0;
// With the heater off both lines drift back to room temperature, more slowly still.
constexpr double Line1CoolingLag = 60.0;
constexpr double Line2CoolingLag = 90.0;
// Small steps keep the lags accurate when a long stretch of time is simulated at once.
constexpr double IntegrationStep = 0.5;

// Exponential approach: the gap to the target shrinks by exp(-seconds/lag). From 25 toward 150
// with lag 15, half a second gives about 29.1.
double Approach(double value, double target, double lag, double seconds) {
    return target + (value - target) * std::exp(-seconds / lag);
}

} // namespace

Profile DemoProfile() {
    const Segment end{-1, 0, 0};
    return {{
        {5000, 150, 1}, // preheat
        {2000, 190, 1}, // soak
        {6000, 245, 1}, // reflow peak
        {6000, 100, 0}, // cool
        end,
        end,
        end,
        end,
    }};
}

Profile QuickProfile() {
    const Segment end{-1, 0, 0};
    return {{
        {0, 170, 1}, // jump to a soak level
        {0, 245, 1}, // jump to the reflow peak
        end,
        end,
        end,
        end,
        end,
        end,
    }};
}

Process::Process(const Profile& stored)
    : profile(stored), setPoint(RoomTemperature), line1(RoomTemperature), line2(RoomTemperature),
      noiseSource(std::random_device{}()) {}

void Process::Advance(double seconds) {
    while (seconds > 0) {
        // Advance(1.2) runs steps of 0.5, 0.5 and 0.2.
        const double step = std::min(seconds, IntegrationStep);
        AdvanceProgram(step);
        AdvanceTemperatures(step);
        seconds -= step;
    }
}

void Process::Start() {
    if (running) {
        return;
    }
    running = true;
    setPoint = line1;
    EnterSegment(0);
}

void Process::Stop() {
    running = false;
}

void Process::EnterSegment(int index) {
    segmentIndex = index;
    phase = Phase::Ramp;
    // Passing the last segment ends the run; AdvanceProgram's loop checks running before it
    // indexes the profile again.
    if (index >= SegmentCount) {
        running = false;
    }
}

void Process::AdvanceProgram(double seconds) {
    while (running && seconds > 0) {
        const Segment& segment = profile[segmentIndex];
        if (phase == Phase::Hold) {
            // Hold time is used up first. With minutes 0 the hold is empty, so the next pass moves
            // straight to the next segment.
            const double spent = std::min(seconds, holdLeft);
            holdLeft -= spent;
            seconds -= spent;
            if (holdLeft <= 0) {
                EnterSegment(segmentIndex + 1);
            }
            continue;
        }
        if (segment.rateHundredths < 0) {
            running = false;
            break;
        }
        const double distance = segment.level - setPoint;
        // Rate 5000 is 50.00 degC/min, about 0.833 degC a second.
        const double degreesPerSecond = segment.rateHundredths / 100.0 / 60.0;
        // Rate zero jumps straight to the level. If the level can be reached within this step,
        // only the time needed is used up and the rest goes to the hold. From 149.8 toward 150 at
        // 0.833 a second in a 0.5 s step, 0.24 s reaches the level and 0.26 s is left for holding.
        if (segment.rateHundredths == 0 || std::abs(distance) <= degreesPerSecond * seconds) {
            if (segment.rateHundredths != 0) {
                seconds -= std::abs(distance) / degreesPerSecond;
            }
            setPoint = segment.level;
            phase = Phase::Hold;
            holdLeft = segment.minutes * 60.0;
        } else {
            setPoint += std::copysign(degreesPerSecond * seconds, distance);
            seconds = 0;
        }
    }
}

void Process::AdvanceTemperatures(double seconds) {
    if (running) {
        line1 = Approach(line1, setPoint, Line1Lag, seconds);
        line2 = Approach(line2, setPoint, Line2Lag, seconds);
    } else {
        line1 = Approach(line1, RoomTemperature, Line1CoolingLag, seconds);
        line2 = Approach(line2, RoomTemperature, Line2CoolingLag, seconds);
    }
}

int Process::MeasureLine1() {
    return Measure(line1);
}

int Process::MeasureLine2() {
    return Measure(line2);
}

int Process::Measure(double temperature) {
    // Gaussian noise with standard deviation 0.3 is added, then the result is floored at zero and
    // rounded to the nearest whole degree.
    return static_cast<int>(std::lround(std::max(0.0, temperature + noise(noiseSource))));
}
