/*
 * Checks the report's building blocks: start times read from archive file names, the header line,
 * the profile segment table taken from a loaded grid, and the analysis table. The data files come
 * from TEST_DATA_DIR. The grid fixture loads its file and applies the profile layout before each
 * of its tests.
 */
#include "report/RunReport.h"

#include "report/FilledRows.h"

#include "analysis/CurveAnalysis.h"
#include "curves/ChartData.h"
#include "profile/GridFile.h"
#include "profile/GridModel.h"
#include "profile/ProfileLayout.h"

#include <gtest/gtest.h>

namespace {

struct ArchiveNameCase {
    const char* path;
    const char* start; // "" for none
};

class ArchiveName : public testing::TestWithParam<ArchiveNameCase> {};

// An absent start becomes the empty text, so valid and invalid names share one expectation.
TEST_P(ArchiveName, GivesTheRunsStartTime) {
    const auto start = ArchiveRunStart(GetParam().path);
    EXPECT_EQ(start ? DateTimeText(*start) : "", GetParam().start);
}

// Only the last path component counts. The invalid cases are a leap day in a year without one,
// month 13, hour 24, another extension, a blank instead of the underscore, a non-digit, the
// pattern only in a folder name, and a name with no time at all.
INSTANTIATE_TEST_SUITE_P(
    Names, ArchiveName,
    testing::Values(ArchiveNameCase{"/home/op/runs/2026-12-13_04-40-38.Ps", "2026-12-13 04:40:38"},
                    ArchiveNameCase{"2024-02-29_23-59-59.Ps", "2024-02-29 23:59:59"},
                    ArchiveNameCase{"runs/2026-01-02_03-04-05.Ps", "2026-01-02 03:04:05"},
                    ArchiveNameCase{"/runs/2023-02-29_10-00-00.Ps", ""},
                    ArchiveNameCase{"/runs/2026-13-01_10-00-00.Ps", ""},
                    ArchiveNameCase{"/runs/2026-12-13_24-00-00.Ps", ""},
                    ArchiveNameCase{"/runs/2026-12-13_04-40-38.csv", ""},
                    ArchiveNameCase{"/runs/2026-12-13 04-40-38.Ps", ""},
                    ArchiveNameCase{"/runs/2026-12-1x_04-40-38.Ps", ""},
                    ArchiveNameCase{"/a/2026-12-13_04-40-38.Ps/run.Ps", ""},
                    ArchiveNameCase{"/a/run.Ps", ""}));

TEST(RunReport, TheHeaderLineNamesProgramRunFileAndProfile) {
    // The expected lines show that an empty file name reads "(not saved)", while an empty profile
    // name drops the whole profile part.
    RunReport report{"Thermograph", "2026-12-13 04:40:38", "run.Ps", "Meter Data", {}};
    EXPECT_EQ(ReportHeaderLine(report).Filled(),
              "Thermograph   |   Run 2026-12-13 04:40:38   |   File run.Ps   |   Profile Meter Data");
    report.CurveFileName.clear();
    EXPECT_EQ(ReportHeaderLine(report).Filled(),
              "Thermograph   |   Run 2026-12-13 04:40:38   |   File (not saved)   |   Profile Meter Data");
    report.ProfileName.clear();
    EXPECT_EQ(ReportHeaderLine(report).Filled(),
              "Thermograph   |   Run 2026-12-13 04:40:38   |   File (not saved)");
    report.CurveFileName = "run.Ps";
    EXPECT_EQ(ReportHeaderLine(report).Filled(),
              "Thermograph   |   Run 2026-12-13 04:40:38   |   File run.Ps");
}

class ProfileTable : public testing::Test {
protected:
    ProfileTable() {
        LoadGridFile(grid, std::string(TEST_DATA_DIR) + "/ProfileExample.dt");
        ApplyProfileLayout(grid);
    }
    GridModel grid;
};

// Segment s sits in grid columns 3s-2, 3s-1 and 3s of the profile's row. Segment 2, for example,
// takes columns 4, 5 and 6. Each of the table's three body rows takes one of those columns.
TEST_F(ProfileTable, ShowsTheRowsEightSegmentsAsTheGridDoes) {
    const auto table = ProfileSegmentsTable(grid, 1);
    ASSERT_TRUE(table.has_value());
    // The caption keeps the trailing blanks of the profile name as the grid holds them.
    EXPECT_EQ(table->Caption.Filled(), "Profile Meter Data  ");
    const Rows rows = FilledRows(*table);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"Segment", "1", "2", "3", "4", "5", "6", "7", "8"}));
    for (int segment = 1; segment <= 8; ++segment) {
        EXPECT_EQ(rows[1][segment], grid.DisplayText(3 * segment - 2, 1));
        EXPECT_EQ(rows[2][segment], grid.DisplayText(3 * segment - 1, 1));
        EXPECT_EQ(rows[3][segment], grid.DisplayText(3 * segment, 1));
    }
    EXPECT_EQ(rows[1][0], "Rate (℃/min)");
    EXPECT_EQ(rows[1][1], "1.50");
    EXPECT_EQ(rows[2][1], "150");
    EXPECT_EQ(rows[3][1], "2");
    EXPECT_EQ(ProfileName(grid, 1), "Meter Data  ");
}

TEST_F(ProfileTable, TheHeaderRowOrARowBeyondTheGridIsNoProfile) {
    // Row 0 is the grid's header row, and RowCount() is one past the last row, so both fall
    // outside any profile.
    EXPECT_FALSE(ProfileSegmentsTable(grid, 0).has_value());
    EXPECT_FALSE(ProfileSegmentsTable(grid, grid.RowCount()).has_value());
    EXPECT_FALSE(ProfileSegmentsTable(grid, -1).has_value());
    EXPECT_EQ(ProfileName(grid, -1), "");
}

TEST_F(ProfileTable, AGridWithFewerColumnsLeavesTheMissingSegmentsEmpty) {
    // With 7 columns only grid columns up to 6 exist. Segment 2's rate (column 4) still shows,
    // segment 3's rate (column 7) is blank, and segment 8's last figure (column 24) is blank too.
    grid.SetColCount(7);
    const auto table = ProfileSegmentsTable(grid, 1);
    ASSERT_TRUE(table.has_value());
    const Rows rows = FilledRows(*table);
    EXPECT_EQ(rows[1][2], grid.DisplayText(4, 1));
    EXPECT_EQ(rows[1][3], "");
    EXPECT_EQ(rows[3][8], "");
}

// Line1 climbs 10 ℃ a second from 200 to 230 and Line2 stays at 100: a column per line, a row
// per figure, the thresholds in the caption and the peak difference under the table.
TEST(AnalysisReport, TheTableHasAColumnPerLineAndThePeakDifferenceUnderIt) {
    ChartData chart;
    for (int second = 0; second <= 3; ++second) {
        // The x value is seconds divided by 86400, so the chart's x axis counts days and each step
        // is one second.
        chart.AddPoint(0, second / 86400.0, 200 + 10 * second);
        chart.AddPoint(1, second / 86400.0, 100);
    }
    const ReportTable table = AnalysisReportTable(AnalyzeChart(chart, AnalysisThresholds{}));
    // rfind at position 0 tests only the prefix, because the rest of the caption holds the
    // thresholds.
    EXPECT_EQ(table.Caption.Filled().rfind("Analysis: Liquidus 217 ", 0), 0u) << table.Caption.Filled();
    const Rows rows = FilledRows(table);
    // Eight rows are the header plus seven figures; only the first, the fifth and the last are
    // checked by name.
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"", "Line1", "Line2"}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"Peak (℃)", "230.0", "100.0"}));
    // Above 217 from 1.7 s to 3 s.
    EXPECT_EQ(rows[4], (std::vector<std::string>{"Time above liquidus (s)", "1.3", "0.0"}));
    for (const auto& row : rows)
        EXPECT_EQ(row.size(), 3u) << row.front();
    EXPECT_EQ(rows.back().front(), "Max fall (℃/s)");
    ASSERT_TRUE(table.Note.has_value());
    // 230 − 100 = 130.
    EXPECT_EQ(table.Note->Filled(), "Peak difference (Line1 - Line2) (℃): 130.0");
}

} // namespace
