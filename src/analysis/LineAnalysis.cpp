/*
 * Computes one line's figures in two ways that agree. AnalyzeLine splits the whole line into runs
 * and scans them, while LineAnalyzer reaches the same figures point by point. Both interpolate
 * linearly within a run and never across a left-out point. Both take the earliest highest point as
 * the peak and count soak time only up to it. Both measure slopes from each point to the first
 * point at least a slope window later.
 */
#include "analysis/LineAnalysis.h"

#include "curves/ElapsedTime.h"

#include <algorithm>
#include <cmath>

namespace {

// The fraction of the segment from y0 to y1 during which the interpolated line lies in
// [low, high]; a flat segment is in or out as a whole.
double FractionWithin(double y0, double y1, double low, double high) {
    if (low > high)
        return 0;
    if (y0 == y1)
        return (y0 >= low && y0 <= high) ? 1 : 0;
    // Rising from 140 to 160 through a band of 150 to 200 gives atLow 0.5 and atHigh 3, clamped to
    // 0.5 and 1, so half the segment counts. min and max make a falling segment work the same way.
    const double atLow = (low - y0) / (y1 - y0);
    const double atHigh = (high - y0) / (y1 - y0);
    const double from = std::clamp(std::min(atLow, atHigh), 0.0, 1.0);
    const double to = std::clamp(std::max(atLow, atHigh), 0.0, 1.0);
    return to - from;
}

// The fraction of the segment during which the interpolated line is strictly above level.
double FractionAbove(double y0, double y1, double level) {
    if (y0 == y1)
        return y0 > level ? 1 : 0;
    // From 210 to 230 with level 217, crossing is 0.35, so the rising segment lies above the level
    // for 0.65 of its length.
    const double crossing = std::clamp((level - y0) / (y1 - y0), 0.0, 1.0);
    return y1 > y0 ? 1 - crossing : crossing;
}

struct Sample {
    double T;
    double Y;
};

// The line's runs of consecutive usable points, with the rules AnalyzeLine states. More than
// one run means the line has a gap.
std::vector<std::vector<Sample>> SplitIntoRuns(const ChartPointStore& points) {
    // A new run starts only when the current one has points. Several left-out points in a row make
    // one split, leading ones make none, and a trailing one leaves an empty last run.
    std::vector<std::vector<Sample>> runs(1);
    runs.back().reserve(points.size()); // one run, as almost every line is
    bool anyTime = false;
    double latestTime = 0;
    for (const ChartPoint& point : points) {
        const double t = AnalysisSeconds(point.X);
        // The comparison is with the latest usable time; an equal time is kept and adds a
        // zero-length segment.
        const bool backwards = anyTime && t < latestTime;
        if (point.Null || !std::isfinite(point.Y) || !std::isfinite(t) || backwards) {
            if (!runs.back().empty())
                runs.emplace_back();
            continue;
        }
        anyTime = true;
        latestTime = t;
        runs.back().push_back({t, point.Y});
    }
    return runs;
}

// The steepest rise and fall over the slope window within one run: for each point, the
// first later point at least a window later. Both indexes only move forward.
void FindSlopes(const std::vector<Sample>& run, double window, std::optional<double>& rise,
                std::optional<double>& fall) {
    std::size_t j = 0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        j = std::max(j, i + 1);
        while (j < run.size() && run[j].T - run[i].T < window)
            ++j;
        // Times never fall within a run, so once no j reaches the window for i, none will for any
        // later i.
        if (j == run.size())
            return;
        const double slope = (run[j].Y - run[i].Y) / (run[j].T - run[i].T);
        // value_or(0) makes the first slope compete with 0, so a line that only falls reports a
        // MaxRise of 0 rather than none. Both figures carry over between runs.
        rise = std::max(rise.value_or(0.0), slope);
        fall = std::min(fall.value_or(0.0), slope);
    }
}

} // namespace

double AnalysisSeconds(double days) {
    return MillisecondsOfDays(days) / 1000.0;
}

LineAnalysis AnalyzeLine(const ChartPointStore& points, const AnalysisThresholds& thresholds) {
    LineAnalysis result;
    const std::vector<std::vector<Sample>> runs = SplitIntoRuns(points);

    // The peak first: the soak time only counts before it.
    const Sample* peak = nullptr;
    const Sample* first = nullptr;
    for (const auto& run : runs) {
        for (const Sample& sample : run) {
            ++result.Points;
            if (first == nullptr)
                first = &sample;
            // Strict > keeps the earliest of equal maxima.
            if (peak == nullptr || sample.Y > peak->Y)
                peak = &sample;
        }
    }
    if (peak == nullptr)
        return result;
    result.Peak = peak->Y;
    result.PeakTime = peak->T;
    result.TimeToPeak = peak->T - first->T;

    double timeAbove = 0;
    double soak = 0;
    bool beforePeak = true;
    for (const auto& run : runs) {
        // A peak that opens a run stops soak counting before any of that run's segments. Otherwise
        // the segment ending at the peak still counts, and nothing after it does.
        if (!run.empty() && &run.front() == peak)
            beforePeak = false;
        for (std::size_t i = 1; i < run.size(); ++i) {
            const Sample& from = run[i - 1];
            const Sample& to = run[i];
            const double duration = to.T - from.T;
            timeAbove += duration * FractionAbove(from.Y, to.Y, thresholds.Liquidus);
            if (beforePeak)
                soak += duration * FractionWithin(from.Y, to.Y, thresholds.SoakLow, thresholds.SoakHigh);
            if (&to == peak)
                beforePeak = false;
        }
    }
    result.TimeAboveLiquidus = timeAbove;
    result.SoakTime = soak;

    for (const auto& run : runs)
        FindSlopes(run, thresholds.SlopeWindow, result.MaxRise, result.MaxFall);
    // Non-empty runs are counted, not left-out points, so a null point before the first or after
    // the last usable point is no gap.
    result.Gapped = std::count_if(runs.begin(), runs.end(), [](const auto& run) { return !run.empty(); }) > 1;
    return result;
}

LineAnalyzer::LineAnalyzer(const AnalysisThresholds& thresholds) : thresholds(thresholds) {}

void LineAnalyzer::Reset() {
    *this = LineAnalyzer(thresholds);
}

void LineAnalyzer::EndRun() {
    inRun = false;
    // Dropping the pending slope starts keeps any slope from spanning a gap.
    awaitingSlope.clear();
}

void LineAnalyzer::TakeSlope(const Sample& from, const Sample& to) {
    const double slope = (to.Y - from.Y) / (to.T - from.T);
    steepestRise = anySlope ? std::max(steepestRise, slope) : std::max(0.0, slope);
    steepestFall = anySlope ? std::min(steepestFall, slope) : std::min(0.0, slope);
    anySlope = true;
}

void LineAnalyzer::Add(const ChartPoint& point) {
    const double t = AnalysisSeconds(point.X);
    // A left-out point after the first accepted one only marks a gap as pending. Gapped is set
    // when a later point is accepted, so a trailing null makes no gap.
    if (point.Null || !std::isfinite(point.Y) || !std::isfinite(t) || (points > 0 && t < latestTime)) {
        EndRun();
        gapPending = points > 0;
        return;
    }
    gapped = gapped || gapPending;
    const Sample sample{t, point.Y};
    if (points == 0)
        firstTime = t;
    if (inRun) {
        const double duration = t - previous.T;
        timeAbove += duration * FractionAbove(previous.Y, sample.Y, thresholds.Liquidus);
        soak += duration * FractionWithin(previous.Y, sample.Y, thresholds.SoakLow, thresholds.SoakHigh);
        // Pending starts are in time order, so the loop stops at the first one still short of the
        // window. Each start is paired with the first point that reaches it and leaves the deque
        // once, which keeps Add amortised constant.
        while (!awaitingSlope.empty() && t - awaitingSlope.front().T >= thresholds.SlopeWindow) {
            TakeSlope(awaitingSlope.front(), sample);
            awaitingSlope.pop_front();
        }
    }
    if (points == 0 || sample.Y > peak) {
        peak = sample.Y;
        peakTime = t;
        // soak already includes the segment ending at this point, matching AnalyzeLine's cut-off
        // at the peak.
        soakBeforePeak = soak;
    }
    ++points;
    latestTime = t;
    inRun = true;
    previous = sample;
    awaitingSlope.push_back(sample);
}

LineAnalysis LineAnalyzer::Result() const {
    LineAnalysis result;
    result.Points = points;
    result.Gapped = gapped;
    if (points == 0)
        return result;
    result.Peak = peak;
    result.PeakTime = peakTime;
    result.TimeToPeak = peakTime - firstTime;
    result.TimeAboveLiquidus = timeAbove;
    result.SoakTime = soakBeforePeak;
    if (anySlope) {
        result.MaxRise = steepestRise;
        result.MaxFall = steepestFall;
    }
    return result;
}
