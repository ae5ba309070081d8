#include "recording/RunArchiver.h"

#include "curves/ChartData.h"
#include "curves/CurveFile.h"
#include "curves/ElapsedTime.h"

#include "support/FileBytes.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class RunArchiverTest : public ::testing::Test {
protected:
    void SetUp() override { root = CreateUniqueFolder("runarchiver-"); }
    void TearDown() override { fs::remove_all(root); }

    void Tick(int second) {
        chart.AddPoint(0, DaysFromSeconds(second), 20 + second);
        chart.AddPoint(1, DaysFromSeconds(second), 19 + second);
    }

    fs::path root;
    ChartData chart;
    const std::time_t start = 1'800'000'000;
};

TEST_F(RunArchiverTest, ARunEndsCompleteWhenRecordingStops) {
    RunArchiver archiver((root / "runs").string());
    ASSERT_TRUE(archiver.StartRun(chart, start));
    EXPECT_TRUE(archiver.Recording());
    const fs::path file = root / archiver.LastRunShown();
    EXPECT_EQ(file.parent_path(), root / "runs");
    for (int second = 1; second <= 3; ++second) {
        Tick(second);
        ASSERT_TRUE(archiver.RecordTick(chart, true));
    }
    EXPECT_TRUE(fs::exists(file.string() + ".recording"));
    Tick(4);
    ASSERT_TRUE(archiver.RecordTick(chart, false));
    EXPECT_FALSE(archiver.Recording());
    EXPECT_FALSE(fs::exists(file.string() + ".recording"));

    SaveCurveFile(chart, (root / "saved.Ps").string());
    const std::string saved = ReadBytes(root / "saved.Ps");
    EXPECT_EQ(ReadBytes(file), saved);
    // Ticks after the end add nothing.
    Tick(5);
    EXPECT_TRUE(archiver.RecordTick(chart, true));
    EXPECT_EQ(ReadBytes(file), saved);
}

// The archive never stops a recording: its failure is reported once and the run goes on unarchived.
TEST_F(RunArchiverTest, AFailureIsKeptAndReportedOnce) {
    std::ofstream(root / "runs") << "a file where the folder belongs";
    RunArchiver archiver((root / "runs").string());
    EXPECT_FALSE(archiver.StartRun(chart, start));
    EXPECT_FALSE(archiver.Recording());
    EXPECT_NE(archiver.Failure().find((root / "runs").string()), std::string::npos) << archiver.Failure();
    Tick(1);
    EXPECT_TRUE(archiver.RecordTick(chart, true));
    EXPECT_TRUE(archiver.EndRun(chart));
    EXPECT_FALSE(archiver.Failure().empty());
}

TEST_F(RunArchiverTest, RecoveredRunsAreShownInTheirFolder) {
    std::string interrupted;
    {
        RunArchiver crashing((root / "runs").string());
        ASSERT_TRUE(crashing.StartRun(chart, start));
        Tick(1);
        ASSERT_TRUE(crashing.RecordTick(chart, true));
        interrupted = crashing.LastRunShown();
    }
    RunArchiver archiver((root / "runs").string());
    ASSERT_TRUE(archiver.RecoverInterruptedRuns());
    EXPECT_EQ(archiver.RecoveredRunsShown(), std::vector<std::string>{interrupted});
    EXPECT_EQ(interrupted.rfind("runs/", 0), 0u) << interrupted;
}

} // namespace
