#include "report/NormReportTable.h"

#include "report/FilledRows.h"

#include "analysis/NormFile.h"
#include "analysis/ProcessWindow.h"
#include "curves/CurveFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Against the fixture with liquidus 220: Line1's soak (3.125 s) and rise (16) fail, Line2's peak
// sits on the bound (100 %) and its null point makes it gapped; the peaks differ by 20, above 15.
TEST(NormReportTableTest, NamesTheNormItsLimitsTheChecksAndTheVerdicts) {
    ChartData chart;
    LoadCurveFile(chart, std::string(TEST_DATA_DIR) + "/ReflowTwoLines.Ps");
    const ProcessNorm norm = ParseNormText("[Norm]\nName=Lab\nLiquidus=220\nPeakMin=240\nPeakMax="
                                           "280\nSoakMin=5\nRiseMax=10\nPeakDifferenceMax=15\n",
                                           "lab.ini");
    const ProcessJudgement judgement = JudgeProcess(AnalyzeChart(chart, ApplyNormThresholds({}, norm)), norm);
    const ReportTable table = NormReportTable(norm, judgement);
    EXPECT_EQ(table.Caption.Filled(), "Norm Lab: FAIL — window index 100 %");
    EXPECT_EQ(FilledRows(table),
              (Rows{
                  {"", "Limits", "Line1", "Line2"},
                  {"Peak (℃)", "240 to 280", "pass", "pass"},
                  {"Soak time (s)", "at least 5", "fail", "pass"},
                  {"Max rise (℃/s)", "at most 10", "fail", "pass"},
                  {"Peak difference (℃)", "at most 15", "fail"},
                  {"Verdict", "", "fail, window index 0 %", "incomplete, window index 100 %, gapped"},
              }));

    // Beside the analysis: right after the report's first table.
    RunReport report;
    report.Tables = {{AsItStands("Analysis"), {}, std::nullopt}, {AsItStands("Profile"), {}, std::nullopt}};
    AddNormTable(report, norm, judgement);
    ASSERT_EQ(report.Tables.size(), 3u);
    EXPECT_EQ(report.Tables[1].Caption.Filled(), table.Caption.Filled());
    EXPECT_EQ(report.Tables[2].Caption.Filled(), "Profile");
}

} // namespace
