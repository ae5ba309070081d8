/*
 * Checks the trend statistics: the run count, the mean, the sample standard deviation, and the
 * capability figures Cp and Cpk against a figure's limits. Each of these is absent when it cannot
 * be computed. It also checks which figure names can be trended and how a norm's limits are found
 * for each name.
 */
#include "catalogue/TrendStatistics.h"

#include <gtest/gtest.h>

namespace {

// Five peaks around 246: deviations -1, 1, 0, 2, -2, squares summing to 10, so the sample variance is
// 10 / 4 = 2.5 and σ = 1.58113883; 3σ = 4.74341649, 6σ = 9.48683298.
const std::vector<double> Peaks = {245, 247, 246, 248, 244};
// σ is rounded to eight decimals, which is why the comparisons below use a tolerance of 1e-8.
constexpr double Sigma = 1.58113883;

// Cp and Cpk are optional, so a case can require that a capability figure is absent.
struct CapabilityCase {
    const char* Name;
    FigureLimits Limits;
    std::optional<double> Cp;
    std::optional<double> Cpk;
};

TEST(TrendStatisticsTest, CapabilityAgainstHandWorkedValues) {
    // Cp needs both limits: (upper − lower) / 6σ. Cpk takes the nearer limit, min(upper − mean,
    // mean − lower) / 3σ, and uses the one limit alone when only one is given.
    const CapabilityCase cases[] = {
        // 15 / 9.48683298; min(250 - 246, 246 - 235) = 4, 4 / 4.74341649
        {"both limits", {235.0, 250.0}, 1.58113883, 0.84327404},
        // centred: min(6, 6) / 4.74341649 = 6 / 9.48683298
        {"centred", {240.0, 252.0}, 1.26491106, 1.26491106},
        // only an upper limit: (250 - 246) / 4.74341649
        {"upper only", {std::nullopt, 250.0}, std::nullopt, 0.84327404},
        // only a lower limit: (246 - 245) / 4.74341649
        {"lower only", {245.0, std::nullopt}, std::nullopt, 0.21081851},
        // the mean above the upper limit: 13 / 9.48683298; (243 - 246) / 4.74341649 is negative
        {"mean outside", {230.0, 243.0}, 1.37032032, -0.63245553},
        {"no limits", {}, std::nullopt, std::nullopt},
    };
    for (const CapabilityCase& c : cases) {
        const TrendStatistics statistics = ComputeTrendStatistics(Peaks, c.Limits);
        EXPECT_EQ(statistics.Count, 5) << c.Name;
        // Mean and σ depend only on the values, so every case has them whatever its limits.
        ASSERT_TRUE(statistics.Mean && statistics.Sigma) << c.Name;
        EXPECT_NEAR(*statistics.Mean, 246, 1e-9) << c.Name;
        EXPECT_NEAR(*statistics.Sigma, Sigma, 1e-8) << c.Name;
        // The presence of each value must match first, so a missing value is never dereferenced
        // below.
        ASSERT_EQ(statistics.Cp.has_value(), c.Cp.has_value()) << c.Name;
        if (c.Cp) {
            EXPECT_NEAR(*statistics.Cp, *c.Cp, 1e-8) << c.Name;
        }
        ASSERT_EQ(statistics.Cpk.has_value(), c.Cpk.has_value()) << c.Name;
        if (c.Cpk) {
            EXPECT_NEAR(*statistics.Cpk, *c.Cpk, 1e-8) << c.Name;
        }
    }
}

TEST(TrendStatisticsTest, FewerThanTwoRunsGiveOnlyTheCount) {
    // The sample variance divides by n − 1, so at least two values are needed; with none or one,
    // only the count is given.
    for (const std::vector<double>& values : {std::vector<double>{}, std::vector<double>{246}}) {
        const TrendStatistics statistics = ComputeTrendStatistics(values, {235.0, 250.0});
        EXPECT_EQ(statistics.Count, static_cast<int>(values.size()));
        EXPECT_FALSE(statistics.Mean || statistics.Sigma || statistics.Cp || statistics.Cpk);
    }
}

TEST(TrendStatisticsTest, NoSpreadGivesNoCapability) {
    // With σ = 0 both capability ratios would divide by zero, so they are absent while the mean
    // and σ are still given.
    const TrendStatistics statistics = ComputeTrendStatistics({246, 246, 246}, {235.0, 250.0});
    EXPECT_EQ(statistics.Count, 3);
    EXPECT_EQ(statistics.Mean, 246);
    EXPECT_EQ(statistics.Sigma, 0);
    EXPECT_FALSE(statistics.Cp || statistics.Cpk);
}

TEST(TrendStatisticsTest, FiguresAreTheAnalysisJsonNamesAndTheWindowIndex) {
    // The names are the analysis' JSON figure names plus window_index.
    for (const char* name : {"peak_c", "peak_time_s", "time_to_peak_s", "time_above_liquidus_s", "soak_s",
                             "max_rise_c_per_s", "max_fall_c_per_s", "window_index"})
        EXPECT_TRUE(IsTrendFigure(name)) << name;
    // The matching is exact and case-sensitive, and names of other analysis fields are not trend
    // figures.
    for (const char* name : {"", "peak", "points", "name", "PEAK_C", "peak_difference_c"})
        EXPECT_FALSE(IsTrendFigure(name)) << name;
}

TEST(TrendStatisticsTest, TheNormLimitsTheFigureOfItsName) {
    ProcessNorm norm;
    norm.LimitsOf(LimitedFigure::Peak) = {235.0, 250.0};
    // A fall has only a lower limit here; the missing upper limit carries through as nullopt.
    norm.LimitsOf(LimitedFigure::Fall) = {-6.0, std::nullopt};
    norm.LimitsOf(LimitedFigure::TimeAboveLiquidus) = {45.0, 90.0};
    EXPECT_EQ(TrendFigureLimits(norm, "peak_c"), (FigureLimits{235.0, 250.0}));
    EXPECT_EQ(TrendFigureLimits(norm, "max_fall_c_per_s"), (FigureLimits{-6.0, std::nullopt}));
    EXPECT_EQ(TrendFigureLimits(norm, "time_above_liquidus_s"), (FigureLimits{45.0, 90.0}));
    // Figures that the norm does not limit, such as the peak time and the window index, get empty
    // limits.
    EXPECT_EQ(TrendFigureLimits(norm, "peak_time_s"), FigureLimits{});
    EXPECT_EQ(TrendFigureLimits(norm, "window_index"), FigureLimits{});
}

} // namespace
