#include "analysis/LineAnalysis.h"
#include "analysis/CurveAnalysis.h"
#include "curves/ElapsedTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double Null = std::numeric_limits<double>::quiet_NaN();
using Figure = std::optional<double>;
const Figure None = std::nullopt;

// A point at whole or fractional seconds; a NaN temperature stands for a null point.
struct At {
    double Seconds;
    double Y;
};

ChartPointStore Line(const std::vector<At>& samples) {
    ChartPointStore points;
    for (const At& sample : samples)
        points.push_back(
            {DaysFromSeconds(sample.Seconds), std::isnan(sample.Y) ? 0 : sample.Y, std::isnan(sample.Y)});
    return points;
}

struct Expected {
    int Points;
    Figure Peak, PeakTime, TimeToPeak, Above, Soak, Rise, Fall;
};

struct Case {
    const char* Name;
    std::vector<At> Samples;
    Expected Figures;
    AnalysisThresholds Thresholds = {};
};

void ExpectFigure(const Figure& actual, const Figure& expected, const char* what) {
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (expected) {
        EXPECT_NEAR(*actual, *expected, 1e-9) << what;
    }
}

void ExpectFigures(const LineAnalysis& actual, const Expected& expected) {
    EXPECT_EQ(actual.Points, expected.Points);
    ExpectFigure(actual.Peak, expected.Peak, "peak");
    ExpectFigure(actual.PeakTime, expected.PeakTime, "peak time");
    ExpectFigure(actual.TimeToPeak, expected.TimeToPeak, "time to peak");
    ExpectFigure(actual.TimeAboveLiquidus, expected.Above, "time above liquidus");
    ExpectFigure(actual.SoakTime, expected.Soak, "soak time");
    ExpectFigure(actual.MaxRise, expected.Rise, "max rise");
    ExpectFigure(actual.MaxFall, expected.Fall, "max fall");
}

// Computed by hand from the definitions, with liquidus 217, soak 150..200 and a 10 s window
// unless a case says otherwise.
const Case Cases[] = {
    // 210 -> 220 crosses 217 at 70 % of the 4 s: 1.2 s above. 4 s is shorter than the window.
    {"CrossingBetweenPoints", {{0, 210}, {4, 220}}, {2, 220, 4, 4, 1.2, 0, None, None}},
    // A plateau exactly at the liquidus is not above it; a flat line has slopes of 0.
    {"PlateauAtLiquidus", {{0, 217}, {10, 217}, {20, 217}}, {3, 217, 0, 0, 0, 0, 0, 0}},
    // A plateau at the soak's upper bound is inside it: 10 s ramp + 10 s plateau; then 200 -> 250
    // crosses 217 at 34 % of 10 s.
    {"PlateauAtSoakHigh", {{0, 150}, {10, 200}, {20, 200}, {30, 250}}, {4, 250, 30, 30, 6.6, 20, 5, 0}},
    // Nothing is interpolated across the null point: 230 -> 200 would have added 4.33 s above 217 and
    // a fall of 3 per second.
    {"NullPointInsideRegion",
     {{0, 220}, {10, 230}, {15, Null}, {20, 200}, {30, 240}},
     {4, 240, 30, 30, 15.75, 0, 4, 0}},
    // The first of two equal peaks counts: the soak stops at 10 s (10/3 s), not at 30 s (10 s).
    {"EqualPeaks",
     {{0, 100}, {10, 250}, {20, 175}, {30, 250}, {40, 100}},
     {5, 250, 10, 10, 13.2, 10.0 / 3, 15, -15}},
    {"ShorterThanSlopeWindow", {{0, 25}, {5, 30}, {9, 35}}, {3, 35, 9, 9, 0, 0, None, None}},
    {"JustLongEnoughForTheWindow",
     {{0, 25}, {5, 30}, {9, 35}},
     {3, 35, 9, 9, 0, 0, 10.0 / 9, 0},
     {217, 150, 200, 9}},
    // Each point's slope goes to the first point at least a window later, not the nearest to it:
    // 0 -> 12 s: 2.5, 4 -> 25 s: 50/21, 12 -> 25 s: 30/13, 13 -> 25 s: 5. In the soak of 15..25: half
    // of 4..12 s, a third of 12..13 s and a sixth of 13..25 s.
    {"FirstPointAWindowLater",
     {{0, 0}, {4, 10}, {12, 30}, {13, 0}, {25, 60}},
     {5, 60, 25, 25, 0, 4 + 1.0 / 3 + 2, 5, 0},
     {217, 15, 25, 10}},
    {"NoPoints", {}, {0, None, None, None, None, None, None, None}},
    {"OnlyNullPoints", {{1, Null}, {2, Null}}, {0, None, None, None, None, None, None, None}},
    {"OnePoint", {{3, 50}}, {1, 50, 3, 0, 0, 0, None, None}},
    // Time to peak counts from the first point that is not null.
    {"LeadingNullPoint", {{1, Null}, {2, 180}, {12, 160}}, {2, 180, 2, 0, 0, 0, 0, -2}},
    // A point earlier than its predecessor is left out and splits the line.
    {"TimeGoingBackwards", {{0, 100}, {10, 200}, {5, 300}, {20, 210}}, {3, 210, 20, 20, 0, 5, 10, 0}},
    // Other thresholds: liquidus 183, soak 100..150; 100 -> 200 over 20 s is in the soak for 10 s and
    // above 183 for 3.4 s; the fall after the peak does not count for the soak.
    {"OwnThresholds",
     {{0, 100}, {20, 200}, {40, 100}},
     {3, 200, 20, 20, 6.8, 10, 5, -5},
     {183, 100, 150, 20}},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.Name;
}

class LineAnalysisTable : public ::testing::TestWithParam<Case> {};

TEST_P(LineAnalysisTable, WholeLine) {
    const Case& c = GetParam();
    ExpectFigures(AnalyzeLine(Line(c.Samples), c.Thresholds), c.Figures);
}

TEST_P(LineAnalysisTable, PointByPoint) {
    const Case& c = GetParam();
    LineAnalyzer analyzer(c.Thresholds);
    for (const ChartPoint& point : Line(c.Samples))
        analyzer.Add(point);
    ExpectFigures(analyzer.Result(), c.Figures);
}

INSTANTIATE_TEST_SUITE_P(HandComputed, LineAnalysisTable, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(AnalysisSecondsTest, RoundsTicksToWholeSecondsAndOthersToMilliseconds) {
    for (double second : {1.0, 59.0, 3600.0, 86399.0, 1e6})
        EXPECT_EQ(AnalysisSeconds(DaysFromSeconds(second)), second);
    EXPECT_EQ(AnalysisSeconds(1.2346 / 86400), 1.235);
    EXPECT_EQ(AnalysisSeconds(1.0004 / 86400), 1.0);
    // Exactly 102.9484999999999948... s: the exact product rounded once, not twice in doubles.
    EXPECT_EQ(AnalysisSeconds(0.0011915335648148148), 102.948);
}

TEST(ChartAnalysisTest, ComparesThePeaksOfBothLines) {
    ChartData chart;
    chart.AddPoint(0, DaysFromSeconds(1), 240);
    chart.AddPoint(1, DaysFromSeconds(1), 231.5);
    const CurveAnalysis analysis = AnalyzeChart(chart, {});
    ASSERT_EQ(analysis.Lines.size(), 2u);
    EXPECT_EQ(analysis.Lines[0].Name, "Line1");
    EXPECT_EQ(analysis.Lines[1].Name, "Line2");
    ASSERT_TRUE(analysis.PeakDifference);
    EXPECT_DOUBLE_EQ(*analysis.PeakDifference, 8.5);

    chart.ClearPoints(1);
    EXPECT_FALSE(AnalyzeChart(chart, {}).PeakDifference) << "a line without points has no peak";
}

void ExpectSameAnalysis(const CurveAnalysis& incremental, const CurveAnalysis& whole) {
    ASSERT_EQ(incremental.Lines.size(), whole.Lines.size());
    for (std::size_t line = 0; line < whole.Lines.size(); ++line) {
        SCOPED_TRACE(whole.Lines[line].Name);
        const LineAnalysis& a = incremental.Lines[line].Figures;
        const LineAnalysis& b = whole.Lines[line].Figures;
        ExpectFigures(a, {b.Points, b.Peak, b.PeakTime, b.TimeToPeak, b.TimeAboveLiquidus, b.SoakTime,
                          b.MaxRise, b.MaxFall});
        EXPECT_EQ(a.Gapped, b.Gapped);
    }
    ASSERT_EQ(incremental.PeakDifference.has_value(), whole.PeakDifference.has_value());
}

// Recordings of a random walk through the reflow range with failed polls (null points) and,
// now and then, a point made null right after it was added; the incremental analysis is
// checked against the whole one at random moments and at the end.
TEST(ChartAnalyzerTest, AgreesWithTheWholeAnalysisOnRandomRecordings) {
    std::mt19937 random(20261213);
    for (int recording = 0; recording < 40; ++recording) {
        SCOPED_TRACE("recording " + std::to_string(recording));
        std::uniform_real_distribution<double> window(1, 30);
        const AnalysisThresholds thresholds{200 + 30 * std::generate_canonical<double, 32>(random), 140, 190,
                                            std::round(window(random))};
        ChartData chart;
        ChartAnalyzer analyzer(thresholds);
        double y[2] = {25, 25};
        std::bernoulli_distribution failedPoll(0.03), madeNull(0.01), check(0.05);
        std::normal_distribution<double> step(0.8, 3);
        const int seconds = 100 + static_cast<int>(random() % 900);
        for (int second = 1; second <= seconds; ++second) {
            for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
                y[channel] = std::clamp(y[channel] + step(random), 0.0, 300.0);
                const int index = chart.AddPoint(channel, DaysFromSeconds(second), std::round(y[channel]));
                if (failedPoll(random))
                    chart.SetPointNull(channel, index, true);
                analyzer.Update(chart);
                if (madeNull(random))
                    chart.SetPointNull(channel, index, true);
            }
            if (check(random)) {
                analyzer.Update(chart);
                ExpectSameAnalysis(analyzer.Result(), AnalyzeChart(chart, thresholds));
            }
        }
        analyzer.Update(chart);
        ExpectSameAnalysis(analyzer.Result(), AnalyzeChart(chart, thresholds));
    }
}

TEST(ChartAnalyzerTest, StartsAgainAfterTheLinesWereCleared) {
    ChartData chart;
    ChartAnalyzer analyzer;
    chart.AddPoint(0, DaysFromSeconds(1), 250);
    analyzer.Update(chart);
    chart.ClearPoints(0);
    chart.AddPoint(0, DaysFromSeconds(1), 180);
    chart.AddPoint(0, DaysFromSeconds(2), 190);
    analyzer.Update(chart);
    EXPECT_EQ(analyzer.Result().Lines[0].Figures.Peak, 190);
    EXPECT_EQ(analyzer.Result().Lines[0].Figures.Points, 2);
}

// Another file loaded in one go: the analyzer sees more points than before, but not the same ones.
TEST(ChartAnalyzerTest, NoticesLinesReplacedWithoutSeeingThemEmpty) {
    ChartData chart;
    ChartAnalyzer analyzer;
    for (int second = 1; second <= 3; ++second)
        chart.AddPoint(0, DaysFromSeconds(second), 250);
    analyzer.Update(chart);
    chart.ClearPoints(0);
    for (int second = 1; second <= 5; ++second)
        chart.AddPoint(0, DaysFromSeconds(second), 100 + second);
    analyzer.Update(chart);
    ExpectSameAnalysis(analyzer.Result(), AnalyzeChart(chart, {}));
    EXPECT_EQ(analyzer.Result().Lines[0].Figures.Peak, 105);
}

TEST(ChartAnalyzerTest, NewThresholdsAnalyseEveryPointAgain) {
    ChartData chart;
    ChartAnalyzer analyzer;
    chart.AddPoint(0, DaysFromSeconds(0), 200);
    chart.AddPoint(0, DaysFromSeconds(10), 230);
    analyzer.Update(chart);
    EXPECT_NEAR(*analyzer.Result().Lines[0].Figures.TimeAboveLiquidus, 13.0 / 3, 1e-9);
    analyzer.SetThresholds({210, 150, 200, 10});
    analyzer.Update(chart);
    EXPECT_NEAR(*analyzer.Result().Lines[0].Figures.TimeAboveLiquidus, 20.0 / 3, 1e-9);
}

} // namespace
