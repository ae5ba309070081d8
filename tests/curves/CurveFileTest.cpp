/*
 * Checks the tab-separated curve file: SaveCurveFile writes both chart lines, LoadCurveFile
 * appends a file's points to a chart, and AppendCurveHeader and AppendCurveRow build the same text
 * from a recording's tick rows. Saved bytes are compared with fixture files, and a save followed
 * by a load must give back every value rounded to 15 significant digits, with its null flag. The
 * loading tests drive the reader through both layouts chosen by the header, through blank and
 * extra cells, the three line ends, read-block boundaries and cells that are no number. They check
 * the points kept and the exact error text with its line number. The save tests check that a
 * failed save keeps the old file's bytes and leaves no other file in the folder.
 */
#include "curves/CurveFile.h"
#include "base/Exception.h"
#include "base/FormatSettings.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "curves/ChartData.h"
#include "support/AsNobody.h"
#include "support/FileBytes.h"
#include "support/SaveFailureCheck.h"
#include "support/TickRows.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

constexpr double Day = 86400;

// Binary mode, so CR, LF and zero bytes reach the file exactly as written.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string DataFile(const char* name) {
    return std::string(TEST_DATA_DIR) + "/" + name;
}

struct Point {
    double x;
    double y;
    bool null;
    bool operator==(const Point& other) const {
        // A null point's Y is left out of the comparison, so only its X and its flag must match.
        return x == other.x && null == other.null && (null || y == other.y);
    }
};

std::vector<Point> PointsOf(const ChartData& chart, int channel) {
    std::vector<Point> points;
    for (int i = 0; i < chart.PointCount(channel); ++i)
        points.push_back({chart.PointX(channel, i), chart.PointY(channel, i), chart.IsNullPoint(channel, i)});
    return points;
}

std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << '(' << p.x << ", " << (p.null ? std::string("null") : std::to_string(p.y)) << ')';
}

// The value rounded to 15 significant digits by the C library and read back by it: what a curve
// file must give back for a stored value. (The C library rounds a tie to even where the file
// rounds it up; random values do not fall on ties.)
double RoundedToFifteenDigits(double value) {
    char text[64];
    // %.14e prints one digit before the point and fourteen after, 15 significant digits in all.
    std::snprintf(text, sizeof text, "%.14e", value);
    return std::strtod(text, nullptr);
}

class CurveFileTest : public ::testing::Test {
protected:
    void SetUp() override { folder = CreateUniqueFolder("curvefile-"); }
    void TearDown() override {
        // Write access is given back first, since one test leaves the folder read-only and
        // remove_all could not delete its files otherwise.
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(folder);
    }
    // Loads the text as a file into a fresh chart.
    ChartData LoadText(const std::string& text) {
        const auto path = (folder / "loaded.Ps").string();
        WriteBytes(path, text);
        ChartData chart;
        LoadCurveFile(chart, path);
        return chart;
    }
    // The message of the load's failure, or "" when it loaded.
    std::string LoadFailure(const std::string& text, ChartData& chart) {
        // The chart comes from the caller so that it can check which points the load kept before
        // it failed.
        const auto path = (folder / "failing.Ps").string();
        WriteBytes(path, text);
        try {
            LoadCurveFile(chart, path);
        } catch (const Exception& error) {
            return error.Message();
        }
        return "";
    }
    fs::path folder;
};

// The paired layout's header, with each line carrying its own X; it is also the whole file of a
// chart with no points.
const char Header[] = "Line1(X)\tLine1(Y)\tLine2(X)\tLine2(Y)\r\n";

TEST_F(CurveFileTest, WritesAThreeSecondRecordingByteForByte) {
    ChartData chart;
    double elapsedSeconds = 0;
    const double line1[] = {25, 26, 28};
    const double line2[] = {24, 25, 27};
    for (int tick = 0; tick < 3; ++tick) {
        // Elapsed seconds grow by one per tick and are stored as fractions of a day, the way a
        // recording stores them.
        elapsedSeconds += 1;
        chart.AddPoint(0, elapsedSeconds / Day, line1[tick]);
        chart.AddPoint(1, elapsedSeconds / Day, line2[tick]);
    }
    const auto path = (folder / "recording.Ps").string();
    SaveCurveFile(chart, path);
    EXPECT_EQ(ReadBytes(path), ReadBytes(DataFile("CurveThreeSeconds.Ps")));
}

TEST_F(CurveFileTest, WritesNullPointsAndMissingPointsByteForByte) {
    ChartData chart;
    chart.AddPoint(0, 10 / Day, 30);
    // AddPoint's returned index lets the 20 s point be nulled at once; channel 1 has only its 10 s
    // point.
    chart.SetPointNull(0, chart.AddPoint(0, 20 / Day, 0), true);
    chart.AddPoint(1, 10 / Day, 29);
    const auto path = (folder / "nulls.Ps").string();
    SaveCurveFile(chart, path);
    EXPECT_EQ(ReadBytes(path), ReadBytes(DataFile("CurveNullPoint.Ps")));
}

TEST_F(CurveFileTest, AChartWithoutPointsGivesTheHeaderLineOnly) {
    const auto path = (folder / "empty.Ps").string();
    SaveCurveFile(ChartData(), path);
    EXPECT_EQ(ReadBytes(path), Header);
}

// A file grown from a recording's rows is the file Save writes for the chart they draw.
TEST_F(CurveFileTest, TheHeaderOfTheTitlesAndTheRowsAreWhatSaveWrites) {
    const std::vector<std::vector<TickRow>> recordings = {
        {},
        {RowAt(1, 25, 24), RowAt(2, 26, 25), RowAt(3, 28, 27)},
        // A reading lost on either line, both (a gap), negative and fractional temperatures.
        {RowAt(1, 25.5, std::nullopt), RowAt(2, std::nullopt, -3), RowAt(3, std::nullopt, std::nullopt),
         RowAt(3600, -0.25, 1e6)},
    };
    for (const auto& rows : recordings) {
        ChartData chart;
        AddRows(chart, rows);
        const auto path = (folder / "saved.Ps").string();
        SaveCurveFile(chart, path);
        std::string text;
        // The header comes from the channel titles, then one row is added at a time, as a file
        // grows during a recording; the result must equal Save's file for the chart that AddRows
        // drew from the same rows.
        AppendCurveHeader(text, ChartData::ChannelTitles());
        for (const TickRow& row : rows)
            AppendCurveRow(text, row);
        EXPECT_EQ(text, ReadBytes(path)) << rows.size() << " rows";
    }
}

TEST_F(CurveFileTest, ReadsTheExampleFiles) {
    ChartData recording;
    LoadCurveFile(recording, DataFile("CurveThreeSeconds.Ps"));
    // The fixture stores X as 15-digit text: 1 s is 1/86400 of a day, written 1.15740740740741E-5.
    EXPECT_EQ(PointsOf(recording, 0), (std::vector<Point>{{1.15740740740741E-5, 25, false},
                                                          {2.31481481481481E-5, 26, false},
                                                          {3.47222222222222E-5, 28, false}}));
    EXPECT_EQ(PointsOf(recording, 1), (std::vector<Point>{{1.15740740740741E-5, 24, false},
                                                          {2.31481481481481E-5, 25, false},
                                                          {3.47222222222222E-5, 27, false}}));

    const std::vector<Point> line1{{0.000115740740740741, 30, false}, {0.000231481481481481, 0, true}};
    ChartData paired;
    LoadCurveFile(paired, DataFile("CurveNullPoint.Ps"));
    EXPECT_EQ(PointsOf(paired, 0), line1);
    EXPECT_EQ(PointsOf(paired, 1), (std::vector<Point>{{0.000115740740740741, 29, false}}));

    ChartData shared;
    LoadCurveFile(shared, DataFile("CurveSharedX.Ps"));
    EXPECT_EQ(PointsOf(shared, 0), line1);
    EXPECT_EQ(PointsOf(shared, 1),
              (std::vector<Point>{{0.000115740740740741, 29, false}, {0.000231481481481481, 31, false}}));
}

TEST_F(CurveFileTest, SaveThenLoadGivesBackThePointsToFifteenDigitsWithTheirNullFlags) {
    ChartData saved;
    // A fixed seed makes the values the same on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> temperature(-50, 500);
    for (int second = 1; second <= 500; ++second) {
        saved.AddPoint(0, second / Day, temperature(random));
        // Channel 1 misses every third second and holds values scaled by 1e-7, which covers
        // unequal lines and small magnitudes; every 17th point of channel 0 is made null.
        if (second % 3 != 0)
            saved.AddPoint(1, second / Day, temperature(random) * 1e-7);
        if (second % 17 == 0)
            saved.SetPointNull(0, saved.PointCount(0) - 1, true);
    }
    const auto path = (folder / "trip.Ps").string();
    SaveCurveFile(saved, path);
    ChartData loaded;
    LoadCurveFile(loaded, path);

    for (int channel = 0; channel < 2; ++channel) {
        ASSERT_EQ(loaded.PointCount(channel), saved.PointCount(channel));
        for (int i = 0; i < saved.PointCount(channel); ++i) {
            EXPECT_EQ(loaded.PointX(channel, i), RoundedToFifteenDigits(saved.PointX(channel, i)));
            EXPECT_EQ(loaded.IsNullPoint(channel, i), saved.IsNullPoint(channel, i));
            if (!saved.IsNullPoint(channel, i)) {
                EXPECT_EQ(loaded.PointY(channel, i), RoundedToFifteenDigits(saved.PointY(channel, i)));
                // Beyond exact equality with the C library's rounding, the loaded value must lie
                // within 5e-15 of the saved one, relative to its size.
                EXPECT_NEAR(loaded.PointY(channel, i), saved.PointY(channel, i),
                            std::fabs(saved.PointY(channel, i)) * 5e-15);
            }
        }
    }
}

TEST_F(CurveFileTest, LoadingAppendsToThePointsAlreadyThere) {
    ChartData chart;
    chart.AddPoint(0, 1, 2);
    LoadCurveFile(chart, DataFile("CurveThreeSeconds.Ps"));
    // The point at X 1 stays first, and the file's three points follow it, four in all.
    EXPECT_EQ(chart.PointCount(0), 4);
    EXPECT_EQ(chart.PointX(0, 0), 1);
}

TEST_F(CurveFileTest, LoadedPointsMoveTheAxesAsARecordingDoes) {
    ChartData chart;
    chart.SetXAxis(0, 10 / Day);
    chart.SetYMinimum(0);
    chart.SetYSpan(200);
    int repaints = 0;
    chart.SetChangeHandler([&] { ++repaints; });
    const auto path = (folder / "long.Ps").string();
    WriteBytes(path, std::string(Header) + "0.000115740740740741\t30\t\t\r\n" +
                         "0.000347222222222222\t250\t\t\r\n");
    LoadCurveFile(chart, path);
    EXPECT_DOUBLE_EQ(chart.XAxis().Minimum, 0.000347222222222222 - 10 / Day);
    EXPECT_EQ(chart.YAxis().Span, 250);
    EXPECT_EQ(repaints, 1) << "the whole load repaints once";
}

TEST_F(CurveFileTest, ChoosesTheLayoutByTheFirstThreeCharactersOfTheHeader) {
    // Shared X: "(x)" in any case; the rest of the header is not looked at.
    ChartData lower = LoadText("(x)anything\n1\t10\t20\n");
    EXPECT_EQ(PointsOf(lower, 0), (std::vector<Point>{{1, 10, false}}));
    EXPECT_EQ(PointsOf(lower, 1), (std::vector<Point>{{1, 20, false}}));

    // A blank before "(X)" makes it the paired layout: 1,10 to channel 0 and 20 without Y.
    ChartData blank = LoadText(" (X)\n1\t10\t20\n");
    EXPECT_EQ(PointsOf(blank, 0), (std::vector<Point>{{1, 10, false}}));
    EXPECT_EQ(blank.PointCount(1), 0);

    // The header line is never data, whatever it holds.
    ChartData numeric = LoadText("1\t2\t3\t4\n");
    EXPECT_EQ(numeric.PointCount(0) + numeric.PointCount(1), 0);
}

TEST_F(CurveFileTest, SkipsBlankCellsAndIgnoresWhatLiesBeyondTheTwoChannels) {
    const std::string text = std::string(Header) +
                             "0.0001\t25\t\t\r\n"                     // one point, channel 1 empty
                             "0.0002\t \t0.0002\t26\r\n"              // blank Y: no point for channel 0
                             " \tnot a number\t0.0003\t27\r\n"        // blank X: pair skipped, Y not read
                             "\r\n"                                   // blank line
                             "0.0004\t28\t0.0004\t29\t9\tjunk\tx\r\n" // a third pair is ignored
                             "0.0005\t30\t0.0005\t31\t7\r\n";         // an odd last cell is ignored
    ChartData chart = LoadText(text);
    EXPECT_EQ(PointsOf(chart, 0),
              (std::vector<Point>{{0.0001, 25, false}, {0.0004, 28, false}, {0.0005, 30, false}}));
    EXPECT_EQ(PointsOf(chart, 1),
              (std::vector<Point>{
                  {0.0002, 26, false}, {0.0003, 27, false}, {0.0004, 29, false}, {0.0005, 31, false}}));

    ChartData shared = LoadText("(X)\r\n"
                                "1\t10\t\x01\r\n"   // control-character cell is blank
                                "\t5\t6\r\n"        // blank X: line skipped
                                "2\r\n"             // X without Y cells
                                "3\t\t30\tjunk\r\n" // a third Y column is ignored
                                "\r\n");
    EXPECT_EQ(PointsOf(shared, 0), (std::vector<Point>{{1, 10, false}}));
    EXPECT_EQ(PointsOf(shared, 1), (std::vector<Point>{{3, 30, false}}));
}

TEST_F(CurveFileTest, NullInAnyCaseGivesANullPoint) {
    // Null in any letter case makes a null point, and its X is still read, as the 2 in the second
    // row shows.
    ChartData chart = LoadText(std::string(Header) + "1\tnull\t1\tNULL\r\n2\tNull\t2\tnUlL\r\n");
    for (int channel = 0; channel < 2; ++channel) {
        ASSERT_EQ(chart.PointCount(channel), 2);
        EXPECT_TRUE(chart.IsNullPoint(channel, 0));
        EXPECT_TRUE(chart.IsNullPoint(channel, 1));
        EXPECT_EQ(chart.PointX(channel, 1), 2);
    }
}

TEST_F(CurveFileTest, ReadsLinesEndedByLfOrCrAloneAndStopsAtAZeroByte) {
    const std::vector<Point> expected{{1, 10, false}, {2, 20, false}};
    EXPECT_EQ(PointsOf(LoadText("h\n1\t10\n2\t20\n"), 0), expected);
    EXPECT_EQ(PointsOf(LoadText("h\r1\t10\r2\t20"), 0), expected);
    // Reading stops at the zero byte: the last Y is 3, not 30, and the 'bad' cell after it never
    // fails the load.
    EXPECT_EQ(PointsOf(LoadText(std::string("h\r\n1\t10\r\n2\t20\r\n3\t3") + '\0' + "0\r\n4\tbad\r\n"), 0),
              (std::vector<Point>{{1, 10, false}, {2, 20, false}, {3, 3, false}}));
}

// A file larger than a read block: the lines that straddle block boundaries (a CR at the end
// of one block and its LF at the start of the next, too) load like any other, and a failure
// beyond the first block names its own line.
TEST_F(CurveFileTest, ReadsFilesLongerThanOneBlockAndCountsLinesAcrossBlocks) {
    // Three blocks of text give two block boundaries inside the file.
    std::string text = Header;
    std::vector<Point> expected;
    int second = 1;
    bool padded = false;
    // Short lines, one of them padded so that its CR is the last byte of the first block.
    while (text.size() < 3 * FileBlockSize) {
        const std::string x = std::to_string(second) + "\t";
        const std::string y = std::to_string(second % 300) + "\r\n";
        // The offset the CR would have if the line were appended without padding.
        const std::size_t crAt = text.size() + x.size() + y.size() - 2;
        // Once a CR would fall within 32 bytes of the first block's end, spaces before the Y move
        // it to the block's last byte: a CR due at FileBlockSize - 10 gets 9 spaces, which leaves
        // the LF as the second block's first byte.
        if (!padded && crAt + 32 >= FileBlockSize) {
            padded = true;
            text += x + std::string(FileBlockSize - 1 - crAt, ' ') + y;
            ASSERT_EQ(text[FileBlockSize - 1], '\r');
            ASSERT_EQ(text[FileBlockSize], '\n');
        } else {
            text += x + y;
        }
        expected.push_back({double(second), double(second % 300), false});
        ++second;
    }
    EXPECT_EQ(PointsOf(LoadText(text), 0), expected);

    ChartData chart;
    const std::string message = LoadFailure(text + "1\tbad\r\n", chart);
    EXPECT_NE(message.find(", line " + std::to_string(second + 1) + ": 'bad'"), std::string::npos) << message;
    EXPECT_EQ(chart.PointCount(0), second - 1) << "the points before the failure stay";
}

TEST_F(CurveFileTest, EmptyFilesAndHeaderOnlyFilesLoadNothing) {
    EXPECT_EQ(LoadText("").PointCount(0), 0);
    ChartData headerOnly = LoadText(Header);
    EXPECT_EQ(headerOnly.PointCount(0) + headerOnly.PointCount(1), 0);
}

TEST_F(CurveFileTest, ACellThatIsNoNumberFailsTheLoadNamingTheFileTheLineAndTheCellAndKeepsThePointsBefore) {
    const std::string path = (folder / "failing.Ps").string();
    ChartData chart;
    const std::string message =
        LoadFailure(std::string(Header) + "1\t10\t1\t11\r\n2\t Null\t2\t12\r\n", chart);
    EXPECT_EQ(message,
              "Error Loading Data - " + path + ", line 3: ' Null' is not a valid floating point value");
    EXPECT_EQ(PointsOf(chart, 0), (std::vector<Point>{{1, 10, false}}));
    EXPECT_EQ(PointsOf(chart, 1), (std::vector<Point>{{1, 11, false}}));

    // Lines count as the reader reads them: blank lines and lone CR or LF ends included.
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {"(X)\r\n1,5\t10\r\n", ", line 2: '1,5'"},
        {"(X)\n\n\n0.5\t1\n0,5\t10\n", ", line 5: '0,5'"},
        {"h\r1\t2\r\r3\t0,5\r", ", line 4: '0,5'"},
    };
    // Under the point separator, '1,5' is no number; the line counts include the header, blank
    // lines and the empty line between two CRs.
    for (const auto& c : cases) {
        ChartData loaded;
        EXPECT_EQ(LoadFailure(c.text, loaded),
                  "Error Loading Data - " + path + c.where + " is not a valid floating point value");
    }
    ChartData kind;
    const auto kindPath = (folder / "kind.Ps").string();
    WriteBytes(kindPath, "h\r\nINF\t1\r\n");
    // An infinity text fails too, and the exception's type is EConvertError.
    EXPECT_THROW(LoadCurveFile(kind, kindPath), EConvertError);
}

// A row of plain numbers is read straight from the text. Each row must read as it reads with
// blanks around its cells, which the general reading trims: the same points and axes, or a
// failure at the same line.
TEST_F(CurveFileTest, PlainRowsReadAsTheSameRowsWithBlanks) {
    // Pads each cell with a blank on both sides, except four-letter cells starting with N or n,
    // the null spellings, which a blank would turn into invalid cells.
    const auto withBlanks = [](const std::string& row) {
        std::string padded;
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = row.find('\t', start);
            const std::string cell = row.substr(start, tab == std::string::npos ? tab : tab - start);
            const bool null = cell.size() == 4 && (cell[0] == 'N' || cell[0] == 'n');
            padded += null ? cell : " " + cell + " ";
            if (tab == std::string::npos)
                return padded;
            padded += '\t';
            start = tab + 1;
        }
    };
    const auto outcome = [&](const std::string& text) {
        ChartData chart;
        std::string message = LoadFailure(text, chart);
        // Messages quote the cell, which the padding changes; dropping every space lets the two
        // messages compare equal.
        message.erase(std::remove(message.begin(), message.end(), ' '), message.end());
        // The message, the axes and every point go into one string, so any difference between the
        // plain and padded loads shows.
        std::ostringstream out;
        out << message << " | " << chart.XAxis().Minimum << ' ' << chart.YAxis().Minimum << ' '
            << chart.YAxis().Span << " |";
        for (int channel = 0; channel < ChartData::ChannelCount; ++channel)
            for (const Point& point : PointsOf(chart, channel))
                out << ' ' << channel << point;
        return out.str();
    };
    // The rows cover extra and missing cells, signs, leading zeros, exponents, the limits of a
    // double, nulls, and texts that must fail, such as a hex number, infinities, NaN, a lone sign
    // and a decimal comma.
    const struct {
        const char* header;
        std::vector<const char*> rows;
    } layouts[] = {
        {Header,
         {"1\t2\t3\t4",
          "-0.5\t-1e-3\t2.5E+2\t7",
          "0.000011574074074\t25.5\t0.000023148148148\t26",
          "00012\t0.50\t1.\t2",
          "1\t2\t3\t4\t",
          "1\t2",
          "1\t2\t3",
          "1\t2\t\t",
          "\t\t3\t4",
          "1\t2\t3\t4\t5",
          "1\tNull\t3\tnull",
          "+1\t2\t3\t4",
          ".5\t1\t2\t3",
          "1e-400\t-1e-400\t2\t3",
          "1.79769313486232E308\t-1.79769313486232E308\t2\t3",
          "1e\t2\t3\t4",
          "1.5.5\t2\t3\t4",
          "0x10\t1\t2\t3",
          "1e400\t2\t3\t4",
          "1\t2\t3\t1.8E308",
          "inf\t1\t2\t3",
          "1\tnan\t2\t3",
          "-\t1\t2\t3",
          "1\t2\t3\t4x",
          "1\t2\t3\t-",
          "1\t2,5\t3\t4"}},
        {"(X)\tLine1\tLine2\r\n", {"1\t2\t3", "1\t2", "1\t2\t3\t4", "1\t2\t3\t", "2\t1e\t3", "3\t4\tNull"}},
    };
    for (const auto& layout : layouts) {
        for (const char* row : layout.rows) {
            SCOPED_TRACE(row);
            // Three rows for the three line ends, then one more plain row after them.
            std::string plain = layout.header, padded = layout.header;
            for (const char* end : {"\r\n", "\n", "\r"}) {
                // Each line end is tried, with a plain row after them, so a plain row read
                // differently after one line end, or a miscounted line number, changes the
                // summary.
                plain += row + std::string(end);
                padded += withBlanks(row) + end;
            }
            plain += "9\t8\t7\t6\r\n";
            padded += "9\t8\t7\t6\r\n";
            EXPECT_EQ(outcome(plain), outcome(padded));
        }
    }
}

TEST_F(CurveFileTest, PlainRowsFollowTheDecimalSeparator) {
    SetDecimalSeparator(',');
    ChartData chart;
    // With ',' as separator, '1.5' must fail and '1,5' must read as 1.5, so plain rows follow the
    // current separator.
    const std::string pointMessage = LoadFailure(std::string(Header) + "1.5\t2\t3\t4\r\n", chart);
    const ChartData comma = LoadText(std::string(Header) + "1,5\t2\t3\t4\r\n");
    // Reset before the checks so later tests see '.' again.
    SetDecimalSeparator('.');
    EXPECT_NE(pointMessage.find(", line 2: '1.5' is not a valid floating point value"), std::string::npos)
        << pointMessage;
    EXPECT_EQ(PointsOf(comma, 0), (std::vector<Point>{{1.5, 2, false}}));
}

// Every X is read, also one whose Y is blank: a pair with an X that is no number fails the load.
TEST_F(CurveFileTest, AnXThatIsNoNumberFailsTheLoadAlsoWhenItsYIsBlank) {
    // The bad X sits in channel 0 with an empty Y, in channel 1 with an empty Y, and in channel 0
    // with a blank Y.
    for (const char* line : {"abc\t\t\r\n", "1\t10\tabc\t\t\r\n", "abc\t \t1\t10\r\n"}) {
        SCOPED_TRACE(line);
        ChartData chart;
        const std::string message = LoadFailure(std::string(Header) + line, chart);
        EXPECT_NE(message.find("'abc' is not a valid floating point value"), std::string::npos) << message;
    }
}

// The file's 15-digit texts of the largest and smallest doubles read back as those doubles; a
// text beyond the largest double's text is refused.
TEST_F(CurveFileTest, TheLargestAndSmallestNumbersComeBack) {
    constexpr double largest = std::numeric_limits<double>::max();
    constexpr double smallest = std::numeric_limits<double>::denorm_min();
    ChartData saved;
    saved.AddPoint(0, largest, -largest);
    saved.AddPoint(0, smallest, largest);
    saved.AddPoint(1, -largest, smallest);
    const auto path = (folder / "extremes.Ps").string();
    SaveCurveFile(saved, path);
    EXPECT_NE(ReadBytes(path).find("\r\n1.79769313486232E308\t-1.79769313486232E308\t"), std::string::npos);
    ChartData loaded;
    // The largest double rounded to 15 digits, 1.79769313486232E308, is larger than that double
    // itself, yet it must load as it; 1.8E308 lies beyond it and fails.
    LoadCurveFile(loaded, path);
    EXPECT_EQ(PointsOf(loaded, 0),
              (std::vector<Point>{{largest, -largest, false}, {smallest, largest, false}}));
    EXPECT_EQ(PointsOf(loaded, 1), (std::vector<Point>{{-largest, smallest, false}}));

    ChartData tooLarge;
    EXPECT_NE(LoadFailure(std::string(Header) + "1\t1.8E308\r\n", tooLarge).find("'1.8E308'"),
              std::string::npos);
}

TEST_F(CurveFileTest, AFileThatCannotBeOpenedFailsWithItsPath) {
    ChartData chart;
    int repaints = 0;
    chart.SetChangeHandler([&] { ++repaints; });
    // Both a missing file and a folder fail to open.
    for (const auto& path : {(folder / "missing.Ps").string(), folder.string()}) {
        try {
            LoadCurveFile(chart, path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Message(), "Error Loading Data - Cannot open file " + path);
        }
    }
    EXPECT_EQ(repaints, 0) << "nothing changed";
}

class SavedFile : public CurveFileTest {
protected:
    void SetUp() override {
        CurveFileTest::SetUp();
        // Each test starts from a target file saved from a one-point chart, with its bytes kept
        // for comparison after a failed save.
        target = (folder / "kept.Ps").string();
        SaveCurveFile(SmallChart(), target);
        before = ReadBytes(target);
        // 5000 points alternating between the channels, 2500 each, make a text that outgrows the
        // 1000-byte limit used below.
        for (int i = 0; i < 5000; ++i)
            big.AddPoint(i % 2, i / Day, i);
    }
    static ChartData SmallChart() {
        ChartData chart;
        chart.AddPoint(0, 1 / Day, 25);
        return chart;
    }
    // Files in the folder besides the target: a failed save must leave none behind.
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path() != target)
                names.push_back(entry.path().filename().string());
        return names;
    }
    std::string target;
    std::string before;
    ChartData big;
};

TEST_F(SavedFile, ReplacesTheFileAndKeepsItsPermissions) {
    // Owner read and write only, so a save that made the file with default permissions would show.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    SaveCurveFile(big, target);
    EXPECT_NE(ReadBytes(target), before);
    // sizeof counts the array's terminating zero, hence the - 1.
    EXPECT_EQ(ReadBytes(target).substr(0, sizeof Header - 1), Header);
#ifndef _WIN32 // Windows files have no permission bits, only a read-only flag
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(SavedFile, AFailedWriteLeavesTheOldFileByteForByte) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit that makes a write fail part of the way";
#else
    // Files may grow to 1000 bytes only: the big chart's text fails part of the way.
    struct sigaction ignore {};
    struct sigaction previous {};
    // SIGXFSZ is ignored so that writing past the size limit fails with an error the save can
    // report, instead of ending the process.
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit saved = limit;
    limit.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);

    std::string message;
    try {
        SaveCurveFile(big, target);
    } catch (const EFileError& error) {
        message = error.Message();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);

    // The limit and the handler were restored before these checks, so later writes run without the
    // limit.
    EXPECT_EQ(message, "Error Saving Data - Cannot write file " + target + ": File too large");
    EXPECT_EQ(ReadBytes(target), before);
    EXPECT_TRUE(Leftovers().empty());
#endif
}

TEST_F(SavedFile, ATargetThatIsAFolderCannotBeCreated) {
    const auto folderTarget = (folder / "sub.Ps").string();
    fs::create_directory(folderTarget);
    ExpectSaveCannotCreate([&] { SaveCurveFile(big, folderTarget); }, folderTarget, "Is a directory");
    EXPECT_TRUE(fs::is_directory(folderTarget));
    // Only the folder itself is in the directory: the failed save left nothing else.
    EXPECT_EQ(Leftovers(), std::vector<std::string>{"sub.Ps"});
}

// The save runs as a user who may write the file but not its folder (root writes anywhere).
TEST_F(SavedFile, AReadOnlyFolderLeavesTheOldFile) {
#ifdef _WIN32
    GTEST_SKIP() << "a Windows folder's read-only flag does not keep files from being created in it";
#else
    // The target may be written by anyone, but the folder allows only reading and searching, so
    // the other user can write the file but can create nothing beside it.
    fs::permissions(target, fs::perms::all);
    const auto readAndSearch = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(folder, readAndSearch);
    enum { Saved = 1, CannotCreate = 2, OtherError = 3 };
    // The lambda's int result comes back as outcome; the three codes tell a save, the expected
    // create failure and any other error apart.
    const int outcome = RunAsNobody([&] {
        try {
            SaveCurveFile(big, target);
            return Saved;
        } catch (const EFileError& error) {
            return error.Message() ==
                           "Error Saving Data - Cannot create file " + target + ": Permission denied"
                       ? CannotCreate
                       : OtherError;
        }
    });
    EXPECT_EQ(outcome, CannotCreate);
    EXPECT_EQ(ReadBytes(target), before);
    EXPECT_TRUE(Leftovers().empty());
#endif
}

TEST_F(CurveFileTest, AMissingFolderCannotBeCreated) {
    const auto path = (folder / "no-such-folder" / "x.Ps").string();
    // A path whose folder does not exist fails at creation with the system's 'No such file or
    // directory'.
    ExpectSaveCannotCreate([&] { SaveCurveFile(ChartData(), path); }, path, "No such file or directory");
}

} // namespace
