#include "recording/RunArchive.h"

#include "base/Exception.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"

#include "support/FileBytes.h"
#include "support/TickRows.h"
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

    std::string Saved(const std::vector<TickRow>& rows) const { return SavedFor(rows, root); }

    std::vector<std::string> FilesInRuns() const { return FileNamesIn(runs); }

    fs::path root;
    fs::path runs;
    const std::time_t start = 1'800'000'000;
    const ChartData::Titles& titles = ChartData::ChannelTitles();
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

// From the first append on, the file holds the header and every row appended; at the end it is what
// Save writes for the chart of the rows, byte for byte. Rows always carry both lines: a tick
// that lost a reading on one line, or both (the meter away), has null points there.
TEST_F(RunArchiveTest, GrowsRowByRowAndEndsAsWhatSaveWrites) {
    const std::vector<std::vector<TickRow>> appends = {
        {RowAt(1, 21, 20.5)},
        {RowAt(2, 22, std::nullopt)},
        {RowAt(3, std::nullopt, std::nullopt)},
        {},
        {RowAt(4, std::nullopt, 23.5), RowAt(5, 25, 24.5), RowAt(6, 26, 25.5)},
    };
    RunArchive run(runs.string(), start, titles);
    EXPECT_EQ(fs::path(run.Path()).parent_path(), runs);
    EXPECT_TRUE(fs::exists(run.Path() + ".recording"));
    EXPECT_EQ(ReadBytes(run.Path()), "") << "the header comes with the first append";
    std::vector<TickRow> written;

    for (const auto& rows : appends) {
        run.Append(rows);
        written.insert(written.end(), rows.begin(), rows.end());
        EXPECT_EQ(ReadBytes(run.Path()), Saved(written)) << "after " << written.size() << " rows";
    }

    run.Finish();
    EXPECT_EQ(ReadBytes(run.Path()), Saved(written));
    EXPECT_FALSE(fs::exists(run.Path() + ".recording"));
    EXPECT_NE(ReadBytes(run.Path()).find("\r\n3.47222222222222E-5\tNull\t3.47222222222222E-5\tNull\r\n"),
              std::string::npos)
        << ReadBytes(run.Path());
}

// Every append goes through the run's disk, in one piece per append, the header with the first.
TEST_F(RunArchiveTest, EachAppendIsOneAppendToTheDisk) {
    std::vector<std::string> appended;
    const ArchiveDisk disk = [&](AppendFile& file, std::string_view text) {
        appended.emplace_back(text);
        file.Append(text);
    };
    const std::vector<TickRow> rows = {RowAt(1, 21, 20), RowAt(2, 22, 21), RowAt(3, 23, 22)};
    RunArchive run(runs.string(), start, titles, disk);
    EXPECT_TRUE(appended.empty());
    run.Append({rows[0]});
    run.Append({rows[1], rows[2]});
    run.Finish();
    ASSERT_EQ(appended.size(), 2u);
    EXPECT_EQ(appended[0], Saved({rows[0]}));
    EXPECT_EQ(appended[0] + appended[1], Saved(rows));
    EXPECT_EQ(ReadBytes(run.Path()), Saved(rows));
}

// A run ended with no rows is a curve file all the same: its header.
TEST_F(RunArchiveTest, ARunEndedWithoutRowsHoldsItsHeader) {
    RunArchive run(runs.string(), start, titles);
    run.Finish();
    EXPECT_EQ(ReadBytes(run.Path()), Saved({}));
    EXPECT_FALSE(fs::exists(run.Path() + ".recording"));
}

// A failed append, whatever part of its text it left, is cut before the next one, and each step of
// the end can be tried again: the file ends as if nothing had failed.
TEST_F(RunArchiveTest, AFailedAppendIsCutAndTheRunGoesOn) {
    const std::vector<TickRow> rows = {RowAt(1, 21, 20), RowAt(2, 22, 21), RowAt(3, 23, 22)};
    for (const std::size_t torn : {std::size_t{0}, std::size_t{5}, std::size_t{60}}) {
        SCOPED_TRACE(torn);
        fs::remove_all(runs);
        int failures = 0;
        const ArchiveDisk disk = [&](AppendFile& file, std::string_view text) {
            if (failures > 0) {
                --failures;
                file.Append(text.substr(0, std::min(torn, text.size())));
                throw EFileError("Cannot write file " + file.Path());
            }
            file.Append(text);
        };
        RunArchive run(runs.string(), start, titles, disk);
        failures = 1;
        EXPECT_THROW(run.Append({rows[0]}), EFileError);
        EXPECT_EQ(ReadBytes(run.Path()).size(), std::min(torn, Saved({rows[0]}).size()));
        run.Append({rows[0]});
        failures = 2;
        EXPECT_THROW(run.Append({rows[1], rows[2]}), EFileError);
        EXPECT_THROW(run.Append({rows[1], rows[2]}), EFileError);
        const std::size_t first = Saved({rows[0]}).size();
        EXPECT_EQ(ReadBytes(run.Path()).size(), first + std::min(torn, Saved(rows).size() - first));
        run.Append({rows[1], rows[2]});
        run.Finish();
        EXPECT_EQ(ReadBytes(run.Path()), Saved(rows));
        EXPECT_FALSE(fs::exists(run.Path() + ".recording"));
    }
}

TEST_F(RunArchiveTest, RunsOfTheSameSecondGetTheirOwnFiles) {
    const std::vector<TickRow> rows = {RowAt(1, 25, 24)};
    std::vector<std::string> paths;
    for (int i = 0; i < 3; ++i) {
        RunArchive run(runs.string(), start, titles);
        run.Append(rows);
        run.Finish();
        paths.push_back(fs::path(run.Path()).filename().string());
    }
    const std::string first = paths[0];
    const std::string stem = first.substr(0, first.size() - 3);
    EXPECT_EQ(paths, (std::vector<std::string>{first, stem + "_2.Ps", stem + "_3.Ps"}));
    EXPECT_EQ(FilesInRuns(), paths);
    for (const auto& name : paths)
        EXPECT_EQ(ReadBytes(runs / name), Saved(rows));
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
        std::vector<TickRow> rows;
        std::string path;
        {
            RunArchive run(runs.string(), start, titles);
            path = run.Path();
            for (int second = 1; second <= 5; ++second) {
                rows.push_back(RowAt(second, 25 + second, 24 + second));
                run.Append({rows.back()});
            }
        }
        AppendBytes(path, tail);
        ASSERT_TRUE(fs::exists(path + ".recording"));

        EXPECT_EQ(RecoverInterruptedRuns(runs.string()), std::vector<std::string>{path});
        EXPECT_EQ(ReadBytes(path), Saved(rows));
        EXPECT_FALSE(fs::exists(path + ".recording"));
        ChartData loaded;
        EXPECT_NO_THROW(LoadCurveFile(loaded, path));
        EXPECT_EQ(loaded.PointCount(1), 5);

        EXPECT_TRUE(RecoverInterruptedRuns(runs.string()).empty());
        EXPECT_EQ(ReadBytes(path), Saved(rows));
    }
}

TEST_F(RunArchiveTest, ARunThatIsStillRecordingIsLeftAlone) {
    const std::vector<TickRow> rows = {RowAt(1, 25, 24), RowAt(2, 26, 25)};
    RunArchive live(runs.string(), start, titles);
    live.Append({rows[0]});
    EXPECT_TRUE(RecoverInterruptedRuns(runs.string()).empty());
    EXPECT_TRUE(fs::exists(live.Path() + ".recording"));

    // It goes on as if nothing happened.
    live.Append({rows[1]});
    live.Finish();
    EXPECT_EQ(ReadBytes(live.Path()), Saved(rows));
}

TEST_F(RunArchiveTest, RecoveryFindsNothingWithoutAFolderOrWithOnlyFinishedRuns) {
    EXPECT_TRUE(RecoverInterruptedRuns(runs.string()).empty());
    RunArchive run(runs.string(), start, titles);
    run.Finish();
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
    try {
        RunArchive run(runs.string(), start, titles);
        FAIL() << "no error";
    } catch (const EFileError& error) {
        EXPECT_NE(error.Message().find(runs.string()), std::string::npos) << error.Message();
    }
}

} // namespace
