#include "recording/RunArchive.h"

#include "base/Exception.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"
#include "curves/ElapsedTime.h"

#include "support/FileBytes.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

void AppendBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// A recording tick as the window adds it: one point per line at the tick's second.
void AddTick(ChartData& chart, int second, double y1, double y2) {
    chart.AddPoint(0, DaysFromSeconds(second), y1);
    chart.AddPoint(1, DaysFromSeconds(second), y2);
}

std::tm LocalTm(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

class RunArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = CreateUniqueFolder("runarchive-");
        runs = root / "runs";
    }
    void TearDown() override { fs::remove_all(root); }

    // What SaveCurveFile writes for the chart.
    std::string Saved(const ChartData& chart) const {
        const fs::path path = root / "saved.Ps";
        SaveCurveFile(chart, path.string());
        return ReadBytes(path);
    }

    std::vector<std::string> FilesInRuns() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(runs))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root;
    fs::path runs;
    const std::time_t start = 1'800'000'000;
};

TEST(RunArchiveFileNameTest, IsTheLocalStartTimeWithARunNumberFromTheSecondRunOfASecond) {
    const struct {
        std::tm time;
        int run;
        const char* name;
    } cases[] = {
        {LocalTm(2026, 12, 13, 4, 40, 38), 1, "2026-12-13_04-40-38.Ps"},
        {LocalTm(2027, 1, 2, 23, 5, 9), 1, "2027-01-02_23-05-09.Ps"},
        {LocalTm(2027, 1, 2, 23, 5, 9), 2, "2027-01-02_23-05-09_2.Ps"},
        {LocalTm(2027, 1, 2, 23, 5, 9), 12, "2027-01-02_23-05-09_12.Ps"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RunArchiveFileName(c.time, c.run), c.name);
}

// At every moment the file holds the header and every complete tick; at the end it is what
// Save writes for the chart, byte for byte, with uneven lines and null points.
TEST_F(RunArchiveTest, GrowsTickByTickAndEndsAsWhatSaveWrites) {
    ChartData chart;
    RunArchive run(runs.string(), start, chart);
    EXPECT_EQ(fs::path(run.Path()).parent_path(), runs);
    EXPECT_TRUE(fs::exists(run.Path() + ".recording"));
    EXPECT_EQ(ReadBytes(run.Path()), Saved(chart));

    for (int second = 1; second <= 5; ++second) {
        AddTick(chart, second, 20 + second, 19.5 + second);
        if (second == 3)
            chart.SetPointNull(1, 2, true);
        run.Append(chart);
        EXPECT_EQ(ReadBytes(run.Path()), Saved(chart)) << "after tick " << second;
    }
    // A tick that failed between its two lines: the line it left uneven waits for the end.
    chart.AddPoint(0, DaysFromSeconds(6), 30);
    const std::string beforeUnevenTick = ReadBytes(run.Path());
    run.Append(chart);
    EXPECT_EQ(ReadBytes(run.Path()), beforeUnevenTick);

    run.Finish(chart);
    EXPECT_EQ(ReadBytes(run.Path()), Saved(chart));
    EXPECT_FALSE(fs::exists(run.Path() + ".recording"));
    EXPECT_NE(ReadBytes(run.Path()).find("\tNull\r\n"), std::string::npos);
}

TEST_F(RunArchiveTest, RunsOfTheSameSecondGetTheirOwnFiles) {
    ChartData chart;
    AddTick(chart, 1, 25, 24);
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        RunArchive run(runs.string(), start, chart);
        run.Finish(chart);
        paths.push_back(fs::path(run.Path()).filename().string());
    }
    const std::string first = paths[0];
    const std::string stem = first.substr(0, first.size() - 3);
    EXPECT_EQ(paths, (std::vector<std::string>{first, stem + "_2.Ps", stem + "_3.Ps"}));
    EXPECT_EQ(FilesInRuns(), paths);
    for (const auto& name : paths)
        EXPECT_EQ(ReadBytes(runs / name), Saved(chart));
}

// A run that never ended (a crash) keeps every tick written; an incomplete last line, whatever
// is left of it, is cut and the file reads as a curve file again.
TEST_F(RunArchiveTest, AnInterruptedRunIsRepairedInPlaceAndEndedOnce) {
    const std::string tails[] = {"", "0.0000694", "0.0000694444444444444\t3",
                                 "0.0000694444444444444\t31\t0.0000694444444444444\t30\r",
                                 std::string("\0\0\0\0", 4)};
    for (const std::string& tail : tails) {
        SCOPED_TRACE(testing::PrintToString(tail));
        fs::remove_all(runs);
        ChartData chart;
        std::string path;
        {
            RunArchive run(runs.string(), start, chart);
            path = run.Path();
            for (int second = 1; second <= 5; ++second) {
                AddTick(chart, second, 25 + second, 24 + second);
                run.Append(chart);
            }
        }
        AppendBytes(path, tail);
        ASSERT_TRUE(fs::exists(path + ".recording"));

        EXPECT_EQ(RecoverInterruptedRuns(runs.string()), std::vector<std::string>{path});
        EXPECT_EQ(ReadBytes(path), Saved(chart));
        EXPECT_FALSE(fs::exists(path + ".recording"));
        ChartData loaded;
        EXPECT_NO_THROW(LoadCurveFile(loaded, path));
        EXPECT_EQ(loaded.PointCount(1), 5);

        EXPECT_TRUE(RecoverInterruptedRuns(runs.string()).empty());
        EXPECT_EQ(ReadBytes(path), Saved(chart));
    }
}

TEST_F(RunArchiveTest, ARunThatIsStillRecordingIsLeftAlone) {
    ChartData chart;
    RunArchive live(runs.string(), start, chart);
    AddTick(chart, 1, 25, 24);
    live.Append(chart);
    EXPECT_TRUE(RecoverInterruptedRuns(runs.string()).empty());
    EXPECT_TRUE(fs::exists(live.Path() + ".recording"));

    // It goes on as if nothing happened.
    AddTick(chart, 2, 26, 25);
    live.Finish(chart);
    EXPECT_EQ(ReadBytes(live.Path()), Saved(chart));
}

TEST_F(RunArchiveTest, RecoveryFindsNothingWithoutAFolderOrWithOnlyFinishedRuns) {
    EXPECT_TRUE(RecoverInterruptedRuns(runs.string()).empty());
    ChartData chart;
    RunArchive run(runs.string(), start, chart);
    run.Finish(chart);
    EXPECT_TRUE(RecoverInterruptedRuns(runs.string()).empty());
    EXPECT_EQ(FilesInRuns(), std::vector<std::string>{fs::path(run.Path()).filename().string()});
}

// A crash between the marker and the file leaves a marker alone: nothing was recorded.
TEST_F(RunArchiveTest, AMarkerWithoutItsFileIsRemovedSilently) {
    fs::create_directories(runs);
    AppendBytes(runs / "2026-12-13_04-40-38.Ps.recording", "");
    EXPECT_TRUE(RecoverInterruptedRuns(runs.string()).empty());
    EXPECT_TRUE(FilesInRuns().empty());
}

TEST_F(RunArchiveTest, AFolderThatCannotBeMadeIsNamed) {
    AppendBytes(runs, "a file where the folder belongs");
    ChartData chart;
    try {
        RunArchive run(runs.string(), start, chart);
        FAIL() << "no error";
    } catch (const EFileError& error) {
        EXPECT_NE(error.Message().find(runs.string()), std::string::npos) << error.Message();
    }
}

} // namespace
