#include "analysis/AnalysisReport.h"

#include "curves/ChartData.h"
#include "curves/ElapsedTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The table's cell of line 1 for a line of these (second, ℃) points.
std::string CellOf(const std::vector<std::pair<int, double>>& points, std::size_t row) {
    ChartData chart;
    for (const auto& [second, y] : points)
        chart.AddPoint(0, DaysFromSeconds(second), y);
    AnalysisThresholds thresholds;
    thresholds.SlopeWindow = 1;
    return AnalysisTableRows(AnalyzeChart(chart, thresholds))[row].Cells[0];
}

constexpr std::size_t PeakRow = 0;
constexpr std::size_t RiseRow = 5;

// Finite figures always show as numbers: fixed decimals below 10^15, scientific notation from there.
TEST(AnalysisReportTest, FiguresShowAsNumbersHoweverLarge) {
    EXPECT_EQ(CellOf({{1, 245.04}}, PeakRow), "245.0");
    EXPECT_EQ(CellOf({{1, -12.25}}, PeakRow), "-12.3");
    EXPECT_EQ(CellOf({{1, 99999999999999.5}}, PeakRow), "99999999999999.5");
    EXPECT_EQ(CellOf({{1, 1e15}}, PeakRow), "1.0e+15");
    EXPECT_EQ(CellOf({{1, 1.797e308}}, PeakRow), "1.8e+308");
    EXPECT_EQ(CellOf({{1, -1.797e308}}, PeakRow), "-1.8e+308");
    EXPECT_EQ(CellOf({{1, 0}, {2, 1e20}}, RiseRow), "1.00e+20");
    EXPECT_EQ(CellOf({{1, 0}, {2, 3}}, RiseRow), "3.00");
}

} // namespace
