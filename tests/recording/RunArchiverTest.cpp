#include "recording/RunArchiver.h"

#include "base/Exception.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"

#include "support/FileBytes.h"
#include "support/TickRows.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class RunArchiverTest : public ::testing::Test {
protected:
    void SetUp() override { root = CreateUniqueFolder("runarchiver-"); }
    void TearDown() override { fs::remove_all(root); }

    std::string Saved(const std::vector<TickRow>& rows) const { return SavedFor(rows, root); }

    fs::path root;
    const std::time_t start = 1'800'000'000;
};

TEST_F(RunArchiverTest, ARunEndsCompleteWhenItIsEnded) {
    RunArchiver archiver((root / "runs").string());
    ASSERT_TRUE(archiver.StartRun(start));
    EXPECT_TRUE(archiver.Recording());
    const fs::path file = root / archiver.LastRunShown();
    EXPECT_EQ(file.parent_path(), root / "runs");
    const std::vector<TickRow> rows = {RowAt(1, 21, 20), RowAt(2, 22, std::nullopt), RowAt(3, 23, 22),
                                       RowAt(4, 24, 23)};
    ASSERT_TRUE(archiver.RecordRows({rows[0]}));
    ASSERT_TRUE(archiver.RecordRows({rows[1], rows[2], rows[3]}));
    EXPECT_TRUE(fs::exists(file.string() + ".recording"));
    ASSERT_TRUE(archiver.EndRun());
    EXPECT_FALSE(archiver.Recording());
    EXPECT_FALSE(fs::exists(file.string() + ".recording"));
    EXPECT_EQ(ReadBytes(file), Saved(rows));

    // Rows after the end add nothing.
    EXPECT_TRUE(archiver.RecordRows({RowAt(5, 25, 24)}));
    EXPECT_EQ(ReadBytes(file), Saved(rows));
}

// The archive never stops a recording: its failure is reported once and the run goes on unarchived.
TEST_F(RunArchiverTest, AFailureIsKeptAndReportedOnce) {
    std::ofstream(root / "runs") << "a file where the folder belongs";
    RunArchiver archiver((root / "runs").string());
    EXPECT_FALSE(archiver.StartRun(start));
    EXPECT_FALSE(archiver.Recording());
    EXPECT_NE(archiver.Failure().find((root / "runs").string()), std::string::npos) << archiver.Failure();
    EXPECT_TRUE(archiver.RecordRows({RowAt(1, 21, 20)}));
    EXPECT_TRUE(archiver.EndRun());
    EXPECT_FALSE(archiver.Failure().empty());
}

// A disk that fails mid-run ends the run's archiving: the file keeps what was written before and
// stays interrupted, and later rows go nowhere.
TEST_F(RunArchiverTest, AFailedAppendEndsTheRunsArchivingAndLeavesItInterrupted) {
    bool failing = false;
    RunArchiver archiver((root / "runs").string(), [&](AppendFile& file, std::string_view text) {
        if (failing)
            throw EFileError("Cannot write file " + file.Path());
        file.Append(text);
    });
    ASSERT_TRUE(archiver.StartRun(start));
    const fs::path file = root / archiver.LastRunShown();
    ASSERT_TRUE(archiver.RecordRows({RowAt(1, 21, 20)}));
    failing = true;
    EXPECT_FALSE(archiver.RecordRows({RowAt(2, 22, 21)}));
    EXPECT_EQ(archiver.Failure().rfind("Cannot write file ", 0), 0u) << archiver.Failure();
    EXPECT_NE(archiver.Failure().find(file.filename().string()), std::string::npos) << archiver.Failure();
    EXPECT_FALSE(archiver.Recording());
    failing = false;
    EXPECT_TRUE(archiver.RecordRows({RowAt(3, 23, 22)}));
    EXPECT_TRUE(archiver.EndRun());
    EXPECT_EQ(ReadBytes(file), Saved({RowAt(1, 21, 20)}));
    EXPECT_TRUE(fs::exists(file.string() + ".recording"));
}

TEST_F(RunArchiverTest, RecoveredRunsAreShownInTheirFolder) {
    std::string interrupted;
    {
        RunArchiver crashing((root / "runs").string());
        ASSERT_TRUE(crashing.StartRun(start));
        ASSERT_TRUE(crashing.RecordRows({RowAt(1, 21, 20)}));
        interrupted = crashing.LastRunShown();
    }
    RunArchiver archiver((root / "runs").string());
    ASSERT_TRUE(archiver.RecoverInterruptedRuns());
    EXPECT_EQ(archiver.RecoveredRunsShown(), std::vector<std::string>{interrupted});
    EXPECT_EQ(interrupted.rfind("runs/", 0), 0u) << interrupted;
}

} // namespace
