#pragma once

#include <array>
#include <random>

// One step of the stored profile, in the units the meter speaks.
struct Segment {
    int rateHundredths; // ramp rate in 0.01 degC/min; -1 ends the profile, 0 jumps to the level
    int level;          // degC
    int minutes;        // hold time once the level is reached
};

constexpr int SegmentCount = 8;
using Profile = std::array<Segment, SegmentCount>;

// A lead-free BGA rework profile: preheat, soak, reflow peak, cool.
Profile DemoProfile();
// A run that is over in two minutes at real speed and still crosses the liquidus on both lines.
Profile QuickProfile();

// The heated process: runs the stored profile and produces the two measured temperatures.
class Process {
public:
    explicit Process(const Profile& stored = DemoProfile());

    // Moves the simulation on by this many simulated seconds.
    void Advance(double seconds);

    void Start();
    void Stop();
    bool Running() const { return running; }

    Segment& StoredSegment(int index) { return profile.at(index); }

    // Whole degrees with a little measurement noise, never below zero.
    int MeasureLine1();
    int MeasureLine2();

private:
    enum class Phase { Ramp, Hold };

    void AdvanceProgram(double seconds);
    void AdvanceTemperatures(double seconds);
    void EnterSegment(int index);
    int Measure(double temperature);

    Profile profile;
    bool running = false;
    int segmentIndex = 0;
    Phase phase = Phase::Ramp;
    double holdLeft = 0;
    double setPoint;
    double line1;
    double line2;
    std::mt19937 noiseSource;
    std::normal_distribution<double> noise{0.0, 0.3};
};
