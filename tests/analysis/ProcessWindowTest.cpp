#include "analysis/ProcessWindow.h"
#include "curves/ElapsedTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double Null = std::numeric_limits<double>::quiet_NaN();
using Index = std::optional<double>;
const Index NoIndex = std::nullopt;

struct At {
    double Seconds;
    double Y;
};

using Limit = std::pair<LimitedFigure, FigureLimits>;

ProcessNorm Norm(const std::vector<Limit>& limits, std::optional<double> peakDifferenceMax = std::nullopt) {
    ProcessNorm norm;
    norm.Name = "test norm";
    for (const auto& [figure, bounds] : limits)
        norm.LimitsOf(figure) = bounds;
    norm.PeakDifferenceMax = peakDifferenceMax;
    return norm;
}

struct ExpectedLine {
    bool Judged;
    Verdict LineVerdict;
    Index WindowIndex;
    bool Gapped;
    std::vector<std::pair<LimitedFigure, CheckState>> Checks;
};

struct Case {
    const char* Name;
    std::vector<At> Line1;
    std::vector<At> Line2;
    ProcessNorm TheNorm;
    Verdict Overall;
    Index WindowIndex;
    ExpectedLine Lines[2];
    std::optional<CheckState> PeakDifference = std::nullopt;
};

const auto Peak = LimitedFigure::Peak;
const auto Rise = LimitedFigure::Rise;
const auto Fall = LimitedFigure::Fall;
const auto Above = LimitedFigure::TimeAboveLiquidus;
const ExpectedLine NotJudged{false, Verdict::Incomplete, NoIndex, false, {}};

// 200 -> 250 -> 200 in 10 s steps: peak 250, 13.2 s above 217, rise 5 and fall -5 over the 10 s
// window. The second shape peaks at 238 (rise 3.8, fall -3.8).
const std::vector<At> Spike = {{0, 200}, {10, 250}, {20, 200}};
const std::vector<At> LowSpike = {{0, 200}, {10, 238}, {20, 200}};

// Computed by hand from the definitions: index = 100 |value - middle| / half range.
const Case Cases[] = {
    // 250 at Max and 235 at Min both pass, each at an index of exactly 100.
    {"BoundsIncludedIndexOf100",
     Spike,
     {{0, 200}, {10, 235}, {20, 200}},
     Norm({{Peak, {235, 250}}}),
     Verdict::Pass,
     100,
     {{true, Verdict::Pass, 100, false, {{Peak, CheckState::Pass}}},
      {true, Verdict::Pass, 100, false, {{Peak, CheckState::Pass}}}}},
    // 250 against 230..240: 15 from the middle of a half range of 5.
    {"OutsideFails",
     Spike,
     {},
     Norm({{Peak, {230, 240}}, {Above, {10, 20}}}),
     Verdict::Fail,
     300,
     {{true, Verdict::Fail, 300, false, {{Peak, CheckState::Fail}, {Above, CheckState::Pass}}}, NotJudged}},
    // A one-sided limit decides the verdict and leaves the index out: only the peak's counts (0 %).
    {"OneSidedLimitFails",
     Spike,
     {},
     Norm({{Peak, {240, 260}}, {Rise, {std::nullopt, 3}}}),
     Verdict::Fail,
     0,
     {{true, Verdict::Fail, 0, false, {{Peak, CheckState::Pass}, {Rise, CheckState::Fail}}}, NotJudged}},
    {"NoTwoSidedLimitNoIndex",
     Spike,
     {},
     Norm({{Rise, {std::nullopt, 5}}, {Fall, {-5, std::nullopt}}}),
     Verdict::Pass,
     NoIndex,
     {{true, Verdict::Pass, NoIndex, false, {{Rise, CheckState::Pass}, {Fall, CheckState::Pass}}},
      NotJudged}},
    // The fall is signed: -5 lies 1 from the middle of -6..-2, half of the half range.
    {"SignedFall",
     Spike,
     {},
     Norm({{Fall, {-6, -2}}}),
     Verdict::Pass,
     50,
     {{true, Verdict::Pass, 50, false, {{Fall, CheckState::Pass}}}, NotJudged}},
    // 4 s of points give no slope over the 10 s window: the rise is missing.
    {"MissingFigure",
     {{0, 200}, {4, 250}},
     {},
     Norm({{Peak, {240, 260}}, {Rise, {1, 3}}}),
     Verdict::Incomplete,
     0,
     {{true, Verdict::Incomplete, 0, false, {{Peak, CheckState::Pass}, {Rise, CheckState::Missing}}},
      NotJudged}},
    // A failing check outweighs a missing one.
    {"FailBeforeMissing",
     {{0, 200}, {4, 250}},
     {},
     Norm({{Peak, {200, 240}}, {Rise, {1, 3}}}),
     Verdict::Fail,
     150,
     {{true, Verdict::Fail, 150, false, {{Peak, CheckState::Fail}, {Rise, CheckState::Missing}}}, NotJudged}},
    // Every check passes, yet the null point between the first and the last makes the line incomplete.
    {"GappedLine",
     {{0, 200}, {5, Null}, {10, 250}, {20, 200}},
     {{0, Null}, {10, 250}, {20, Null}},
     Norm({{Peak, {240, 260}}}),
     Verdict::Incomplete,
     0,
     {{true, Verdict::Incomplete, 0, true, {{Peak, CheckState::Pass}}},
      {true, Verdict::Pass, 0, false, {{Peak, CheckState::Pass}}}}},
    {"NoPoints",
     {},
     {{1, Null}},
     Norm({{Peak, {240, 260}}}),
     Verdict::Incomplete,
     NoIndex,
     {NotJudged, NotJudged}},
    // 250 - 238 = 12 is above 10: the lines pass, the run fails. The larger index of the lines counts.
    {"PeakDifferenceAboveMax",
     Spike,
     LowSpike,
     Norm({{Peak, {230, 250}}}, 10),
     Verdict::Fail,
     100,
     {{true, Verdict::Pass, 100, false, {{Peak, CheckState::Pass}}},
      {true, Verdict::Pass, 20, false, {{Peak, CheckState::Pass}}}},
     CheckState::Fail},
    // Line2 higher: |238 - 250| = 12 is above 11.
    {"PeakDifferenceTheOtherWay",
     LowSpike,
     Spike,
     Norm({}, 11),
     Verdict::Fail,
     NoIndex,
     {{true, Verdict::Pass, NoIndex, false, {}}, {true, Verdict::Pass, NoIndex, false, {}}},
     CheckState::Fail},
    // |238 - 250| = 12, at the limit.
    {"PeakDifferenceAtMax",
     LowSpike,
     Spike,
     Norm({}, 12),
     Verdict::Pass,
     NoIndex,
     {{true, Verdict::Pass, NoIndex, false, {}}, {true, Verdict::Pass, NoIndex, false, {}}},
     CheckState::Pass},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.Name;
}

void AddPoints(ChartData& chart, int channel, const std::vector<At>& samples) {
    for (const At& sample : samples) {
        const int index =
            chart.AddPoint(channel, DaysFromSeconds(sample.Seconds), std::isnan(sample.Y) ? 0 : sample.Y);
        if (std::isnan(sample.Y))
            chart.SetPointNull(channel, index, true);
    }
}

void ExpectIndex(const Index& actual, const Index& expected) {
    ASSERT_EQ(actual.has_value(), expected.has_value());
    if (expected) {
        EXPECT_NEAR(*actual, *expected, 1e-9);
    }
}

void ExpectJudgement(const ProcessJudgement& actual, const Case& c) {
    EXPECT_EQ(actual.NormName, "test norm");
    EXPECT_EQ(actual.Overall, c.Overall);
    ExpectIndex(actual.WindowIndex, c.WindowIndex);
    EXPECT_EQ(actual.PeakDifference, c.PeakDifference);
    ASSERT_EQ(actual.Lines.size(), 2u);
    for (std::size_t line = 0; line < 2; ++line) {
        SCOPED_TRACE("Line" + std::to_string(line + 1));
        const LineJudgement& judged = actual.Lines[line];
        const ExpectedLine& expected = c.Lines[line];
        EXPECT_EQ(judged.Judged, expected.Judged);
        if (!expected.Judged)
            continue;
        EXPECT_EQ(judged.LineVerdict, expected.LineVerdict);
        ExpectIndex(judged.WindowIndex, expected.WindowIndex);
        EXPECT_EQ(judged.Gapped, expected.Gapped);
        std::vector<std::pair<LimitedFigure, CheckState>> checks;
        for (const FigureCheck& check : judged.Checks)
            checks.emplace_back(check.Figure, check.State);
        EXPECT_EQ(checks, expected.Checks);
    }
}

class ProcessWindowTable : public ::testing::TestWithParam<Case> {};

TEST_P(ProcessWindowTable, WholeLines) {
    const Case& c = GetParam();
    ChartData chart;
    AddPoints(chart, 0, c.Line1);
    AddPoints(chart, 1, c.Line2);
    ExpectJudgement(JudgeProcess(AnalyzeChart(chart, {}), c.TheNorm), c);
}

// As a recording gives them: one point at a time, the analysis and the verdict updated after each.
TEST_P(ProcessWindowTable, TickByTick) {
    const Case& c = GetParam();
    ChartData chart;
    ChartAnalyzer analyzer;
    for (int channel = 0; channel < 2; ++channel) {
        for (const At& sample : channel == 0 ? c.Line1 : c.Line2) {
            AddPoints(chart, channel, {sample});
            analyzer.Update(chart);
            JudgeProcess(analyzer.Result(), c.TheNorm);
        }
    }
    analyzer.Update(chart);
    ExpectJudgement(JudgeProcess(analyzer.Result(), c.TheNorm), c);
}

INSTANTIATE_TEST_SUITE_P(HandComputed, ProcessWindowTable, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A figure without a limit is not checked; a figure with bounds takes them inclusively.
TEST(CheckFigureTest, StatesAtAndAroundTheBounds) {
    const FigureLimits band{235, 250};
    const std::pair<std::optional<double>, CheckState> cases[] = {
        {235, CheckState::Pass},     {250, CheckState::Pass},     {242, CheckState::Pass},
        {234.999, CheckState::Fail}, {250.001, CheckState::Fail}, {std::nullopt, CheckState::Missing},
    };
    for (const auto& [value, state] : cases)
        EXPECT_EQ(CheckFigure(value, band), state) << value.value_or(-1);
    EXPECT_EQ(CheckFigure(1e9, {std::nullopt, 1e10}), CheckState::Pass);
    EXPECT_EQ(CheckFigure(-7, {-6, std::nullopt}), CheckState::Fail);
}

TEST(VerdictSummaryTest, NamesTheVerdictAndTheRoundedIndex) {
    ProcessJudgement judgement;
    judgement.Overall = Verdict::Pass;
    judgement.WindowIndex = 61.6;
    EXPECT_EQ(VerdictSummary(judgement), "PASS — window index 62 %");
    judgement.Overall = Verdict::Fail;
    judgement.WindowIndex = 1e20;
    EXPECT_EQ(VerdictSummary(judgement), "FAIL — window index 100000000000000000000 %");
    judgement.Overall = Verdict::Incomplete;
    judgement.WindowIndex.reset();
    EXPECT_EQ(VerdictSummary(judgement), "INCOMPLETE — no window index");
}

} // namespace
