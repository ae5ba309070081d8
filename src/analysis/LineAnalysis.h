#pragma once

#include "curves/ChartData.h"

#include <deque>
#include <optional>
#include <vector>

// The limits a reflow run is measured against: temperatures in degrees Celsius, the slope
// window in seconds (above 0).
struct AnalysisThresholds {
    double Liquidus = 217;
    double SoakLow = 150;
    double SoakHigh = 200;
    double SlopeWindow = 10;

    bool operator==(const AnalysisThresholds& other) const {
        return Liquidus == other.Liquidus && SoakLow == other.SoakLow && SoakHigh == other.SoakHigh &&
               SlopeWindow == other.SlopeWindow;
    }
    bool operator!=(const AnalysisThresholds& other) const { return !(*this == other); }
};

// The figures of one line; a figure the line cannot give (no points, no slope window's
// worth of points) is empty. Times in seconds, temperatures in degrees Celsius, slopes in
// degrees per second.
struct LineAnalysis {
    int Points = 0; // the points analysed (null points are not counted)
    // A point left out (null, no finite temperature, or back in time) lies between the first and
    // the last point analysed: the figures may miss what happened in the gap.
    bool Gapped = false;
    std::optional<double> Peak;
    std::optional<double> PeakTime;
    std::optional<double> TimeToPeak;
    std::optional<double> TimeAboveLiquidus;
    std::optional<double> SoakTime;
    std::optional<double> MaxRise;
    std::optional<double> MaxFall;
};

// A chart X (days) as the analysis' time: seconds rounded to the nearest millisecond, so
// that a recording's ticks are whole seconds.
double AnalysisSeconds(double days);

// Analyses a whole line at once. Null points, and points whose Y is no finite number,
// split the line: nothing is interpolated across them. A point whose time lies before an
// earlier point's (only a hand-edited file has one) is left out and splits the line too.
LineAnalysis AnalyzeLine(const ChartPointStore& points, const AnalysisThresholds& thresholds);

// The same analysis fed one point at a time, as a recording grows: each point costs
// constant time, amortised over the line.
class LineAnalyzer {
public:
    explicit LineAnalyzer(const AnalysisThresholds& thresholds = {});

    void Add(const ChartPoint& point);
    // Forgets every point, keeping the thresholds.
    void Reset();
    LineAnalysis Result() const;

private:
    struct Sample {
        double T;
        double Y;
    };

    void EndRun();
    void TakeSlope(const Sample& from, const Sample& to);

    AnalysisThresholds thresholds;
    int points = 0;
    double firstTime = 0;
    double latestTime = 0;
    bool inRun = false;
    bool gapPending = false; // a point was left out after the first one analysed
    bool gapped = false;
    Sample previous{};
    double timeAbove = 0;
    double soak = 0;
    double peak = 0;
    double peakTime = 0;
    double soakBeforePeak = 0;
    // The points of the current run still waiting for a point a slope window later.
    std::deque<Sample> awaitingSlope;
    bool anySlope = false;
    double steepestRise = 0;
    double steepestFall = 0;
};
