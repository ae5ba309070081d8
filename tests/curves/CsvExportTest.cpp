/*
 * Checks the CSV export of the two chart lines: CurvesAsCsv builds the text and SaveCsvFile writes
 * it to disk. The text is a header followed by one CRLF-ended row per point, with time in seconds,
 * rows ordered by time across both lines, and an empty cell where a line has no point or a null
 * point. Expected rows come from the curve fixtures loaded through LoadCurveFile, from hand-built
 * lines and from a plain split-and-strtod reader. The file tests each run in a fresh unique folder
 * that is removed afterwards.
 */
#include "curves/CsvExport.h"

#include "base/Exception.h"
#include "base/FormatSettings.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"
#include "support/FileBytes.h"
#include "support/SaveFailureCheck.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr double Day = 86400;
// The header as the export writes it, UTF-8 byte-order mark and CRLF included; each expected text
// is this header plus the rows.
const std::string Header = "\xEF\xBB\xBFTime (s),Line1 (℃),Line2 (℃)\r\n";

ChartData Loaded(const char* fixture) {
    ChartData chart;
    LoadCurveFile(chart, std::string(TEST_DATA_DIR) + "/" + fixture);
    return chart;
}

std::string Csv(const ChartData& chart) {
    return CurvesAsCsv(chart.Points(0), chart.Points(1));
}

// Builds a line in the order given, so tests can hand the export lines that are not sorted by
// time.
ChartPointStore Line(std::initializer_list<ChartPoint> points) {
    ChartPointStore line;
    for (const ChartPoint& point : points)
        line.push_back(point);
    return line;
}

struct FixtureCase {
    const char* fixture;
    std::string rows;
};

class CsvOfCurveFile : public testing::TestWithParam<FixtureCase> {};

TEST_P(CsvOfCurveFile, GivesExactlyTheseBytes) {
    EXPECT_EQ(Csv(Loaded(GetParam().fixture)), Header + GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CsvOfCurveFile,
    testing::Values(FixtureCase{"CurveThreeSeconds.Ps", "1,25,24\r\n2,26,25\r\n3,28,27\r\n"},
                    FixtureCase{"CurveSharedX.Ps", "10,30,29\r\n20,,31\r\n"},
                    FixtureCase{"CurveNullPoint.Ps", "10,30,29\r\n20,,\r\n"},
                    // Unequal lines, a null point, two points of line 1 at 2 s, a time between ticks.
                    FixtureCase{"CurveUnequalLines.Ps",
                                "1,25,24\r\n1.5,,24.25\r\n2,,\r\n2,27,\r\n3,28.1,\r\n"}));

TEST(CsvExport, AnEmptyChartGivesTheHeaderOnly) {
    EXPECT_EQ(CurvesAsCsv({}, {}), Header);
}

struct TimeCase {
    double seconds;
    const char* text;
};

class CsvTime : public testing::TestWithParam<TimeCase> {};

TEST_P(CsvTime, IsRoundedToTheMillisecondWithoutTrailingZeros) {
    const std::string csv = CurvesAsCsv(Line({{GetParam().seconds / Day, 1, false}}), {});
    EXPECT_EQ(csv, Header + GetParam().text + ",1,\r\n");
}

// -0.0004 s rounds to zero and prints as 0, without a minus sign.
INSTANTIATE_TEST_SUITE_P(Times, CsvTime,
                         testing::Values(TimeCase{0, "0"}, TimeCase{1, "1"}, TimeCase{1.5, "1.5"},
                                         TimeCase{0.0004, "0"},
                                         // 0.0005 / 86400 lies just below half a millisecond.
                                         TimeCase{0.0005, "0"}, TimeCase{0.0006, "0.001"},
                                         TimeCase{-0.0004, "0"}, TimeCase{-2.25, "-2.25"},
                                         TimeCase{12.3456, "12.346"}, TimeCase{86400 * 3, "259200"},
                                         TimeCase{1e6, "1000000"}));

TEST(CsvExport, ValuesAreTheShortestTextThatReadsBack) {
    const ChartPointStore line = Line({{1 / Day, 0.1, false},
                                       {2 / Day, 1.0 / 3, false},
                                       {3 / Day, -40, false},
                                       {4 / Day, 1e20, false},
                                       {5 / Day, 2.5e-7, false}});
    // 1/3 needs 16 digits to read back, while exponents take printf's form, with a sign and at
    // least two digits.
    EXPECT_EQ(CurvesAsCsv(line, {}),
              Header + "1,0.1,\r\n2,0.3333333333333333,\r\n3,-40,\r\n4,1e+20,\r\n5,2.5e-07,\r\n");
}

TEST(CsvExport, RowsFollowTheTimeEvenWhenALineDoesNot) {
    const ChartPointStore line1 = Line({{3 / Day, 30, false}, {1 / Day, 10, false}});
    const ChartPointStore line2 = Line({{2 / Day, 20, false}, {1 / Day, 11, false}, {1 / Day, 12, false}});
    EXPECT_EQ(CurvesAsCsv(line1, line2), Header + "1,10,11\r\n1,,12\r\n2,,20\r\n3,30,\r\n");
}

TEST(CsvExport, TheDecimalPointStaysAPointUnderACommaLocale) {
    SetDecimalSeparator(',');
    const std::string csv = CurvesAsCsv(Line({{1.5 / Day, 25.5, false}}), {});
    // The separator is reset before the check so later tests see the point again.
    SetDecimalSeparator('.');
    EXPECT_EQ(csv, Header + "1.5,25.5,\r\n");
}

// What a spreadsheet or any plain CSV reader does: split rows and cells, read numbers.
struct CsvRow {
    double seconds;
    std::string cells[2];
};

// Skips the header, requires a CR at each line end and splits on commas; a missing cell reads as
// an empty string.
std::vector<CsvRow> ReadPlainCsv(const std::string& text) {
    std::vector<CsvRow> rows;
    std::istringstream lines(text);
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        EXPECT_EQ(line.back(), '\r');
        line.pop_back();
        CsvRow row;
        std::istringstream cells(line);
        std::string time;
        std::getline(cells, time, ',');
        row.seconds = std::strtod(time.c_str(), nullptr);
        std::getline(cells, row.cells[0], ',');
        std::getline(cells, row.cells[1], ',');
        rows.push_back(row);
    }
    return rows;
}

TEST(CsvExport, APlainCsvReaderGetsThePointsBack) {
    ChartData chart;
    for (int second = 1; second <= 600; ++second) {
        chart.AddPoint(0, second / Day, 25 + std::sin(second * 0.01) * 200);
        chart.AddPoint(1, second / Day, 24 + second / 7.0);
    }
    chart.SetPointNull(1, 99, true);
    const std::vector<CsvRow> rows = ReadPlainCsv(Csv(chart));
    ASSERT_EQ(rows.size(), 600u);
    for (int index = 0; index < 600; ++index) {
        const CsvRow& row = rows[static_cast<std::size_t>(index)];
        EXPECT_EQ(row.seconds, index + 1);
        for (int line = 0; line < 2; ++line) {
            if (chart.IsNullPoint(line, index)) {
                EXPECT_EQ(row.cells[line], "");
                continue;
            }
            // Exact equality: the shortest text of each value must read back as the same double.
            EXPECT_EQ(std::strtod(row.cells[line].c_str(), nullptr), chart.PointY(line, index))
                << "line " << line << " row " << index;
        }
    }
}

class CsvFile : public testing::Test {
protected:
    void SetUp() override { folder = CreateUniqueFolder("csvexport-"); }
    void TearDown() override { fs::remove_all(folder); }
    fs::path folder;
};

TEST_F(CsvFile, SaveWritesTheCsvBytes) {
    const ChartData chart = Loaded("CurveThreeSeconds.Ps");
    const auto path = (folder / "run.csv").string();
    SaveCsvFile(chart, path);
    EXPECT_EQ(ReadBytes(path), Csv(chart));
}

TEST_F(CsvFile, AFileThatCannotBeCreatedIsReportedAndTheOldOneStays) {
    const auto target = (folder / "sub.csv").string();
    // A folder at the target path makes creating the file fail with the system's error text.
    fs::create_directory(target);
    ExpectSaveCannotCreate([&] { SaveCsvFile(Loaded("CurveThreeSeconds.Ps"), target); }, target,
                           "Is a directory");
    EXPECT_TRUE(fs::is_directory(target));
    // The test folder holds only that folder, so the failed save left no other file.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

} // namespace
