/*
 * Tests RunArchiver, which keeps one run's curve file on disk while recording. StartRun opens the
 * file, RecordRows appends rows, and EndRun finishes the file and removes its ".recording" marker.
 * When the folder or the disk fails, the archiver stays Recording and Behind and owes the rows; a
 * later CatchUp or EndRun writes them, cutting any torn write first. GiveUp drops what is owed and
 * leaves the run interrupted, for RecoverInterruptedRuns to repair. Every finished file is
 * compared byte for byte with what Save writes for the same rows.
 */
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
    // Each test gets its own folder, removed afterwards; the archiver's "runs" folder is made
    // inside it.
    void SetUp() override { root = CreateUniqueFolder("runarchiver-"); }
    void TearDown() override { fs::remove_all(root); }

    // The bytes Save writes for a chart of these rows, which every finished file must match
    // exactly.
    std::string Saved(const std::vector<TickRow>& rows) const { return SavedFor(rows, root); }

    fs::path root;
    // A fixed start time passed to every StartRun.
    const std::time_t start = 1'800'000'000;
};

TEST_F(RunArchiverTest, ARunEndsCompleteWhenItIsEnded) {
    RunArchiver archiver((root / "runs").string());
    ASSERT_TRUE(archiver.StartRun(start));
    EXPECT_TRUE(archiver.Recording());
    // LastRunShown is relative to the folder that holds "runs", so joining it to root gives the
    // file itself.
    const fs::path file = root / archiver.LastRunShown();
    EXPECT_EQ(file.parent_path(), root / "runs");
    const std::vector<TickRow> rows = {RowAt(1, 21, 20), RowAt(2, 22, std::nullopt), RowAt(3, 23, 22),
                                       RowAt(4, 24, 23)};
    ASSERT_TRUE(archiver.RecordRows({rows[0]}));
    ASSERT_TRUE(archiver.RecordRows({rows[1], rows[2], rows[3]}));
    // The marker stays for as long as the run is open.
    EXPECT_TRUE(fs::exists(file.string() + ".recording"));
    ASSERT_TRUE(archiver.EndRun());
    EXPECT_FALSE(archiver.Recording());
    EXPECT_FALSE(fs::exists(file.string() + ".recording"));
    EXPECT_EQ(ReadBytes(file), Saved(rows));

    // Rows after the end add nothing.
    EXPECT_TRUE(archiver.RecordRows({RowAt(5, 25, 24)}));
    EXPECT_EQ(ReadBytes(file), Saved(rows));
}

// The archive never stops a recording, nor loses its rows: a run whose file cannot be made yet
// keeps its rows until a later try makes the file, headed and with every row.
TEST_F(RunArchiverTest, ARunWhoseFileCannotBeMadeYetKeepsItsRows) {
    // A plain file where the runs folder belongs makes every try to create that folder fail.
    std::ofstream(root / "runs") << "a file where the folder belongs";
    RunArchiver archiver((root / "runs").string());
    // StartRun reports the failure, yet the recording goes on, behind, and owes each row it is
    // given.
    EXPECT_FALSE(archiver.StartRun(start));
    EXPECT_TRUE(archiver.Recording());
    EXPECT_TRUE(archiver.Behind());
    EXPECT_NE(archiver.Failure().find((root / "runs").string()), std::string::npos) << archiver.Failure();
    const std::vector<TickRow> rows = {RowAt(1, 21, 20), RowAt(2, 22, 21)};
    EXPECT_FALSE(archiver.RecordRows({rows[0]}));
    EXPECT_FALSE(archiver.RecordRows({rows[1]}));
    EXPECT_EQ(archiver.RowsOwed(), 2u);
    // CatchUp still fails while the blocking file is there.
    EXPECT_FALSE(archiver.CatchUp());

    // With the blocking file gone, EndRun makes the file, writes the header with both owed rows,
    // and then finishes the run.
    fs::remove(root / "runs");
    EXPECT_TRUE(archiver.EndRun());
    EXPECT_FALSE(archiver.Behind());
    EXPECT_TRUE(archiver.CaughtUp());
    EXPECT_EQ(archiver.Failure(), "");
    EXPECT_FALSE(archiver.Recording());
    const fs::path file = root / archiver.LastRunShown();
    EXPECT_EQ(ReadBytes(file), Saved(rows));
    EXPECT_FALSE(fs::exists(file.string() + ".recording"));
}

// A disk that fails mid-run keeps the run behind: what it could not write is written with the
// next call that finds the disk working, and the torn write is cut first.
TEST_F(RunArchiverTest, AFailedAppendIsWrittenByTheNextCallThatWorks) {
    bool failing = false;
    RunArchiver archiver((root / "runs").string(), [&](AppendFile& file, std::string_view text) {
        if (failing) {
            // The failing disk writes the first 7 bytes of the text and then throws, leaving a
            // torn line.
            file.Append(text.substr(0, 7));
            throw EFileError("Cannot write file " + file.Path());
        }
        file.Append(text);
    });
    ASSERT_TRUE(archiver.StartRun(start));
    const fs::path file = root / archiver.LastRunShown();
    const std::vector<TickRow> rows = {RowAt(1, 21, 20), RowAt(2, 22, 21), RowAt(3, 23, 22)};
    ASSERT_TRUE(archiver.RecordRows({rows[0]}));
    failing = true;
    EXPECT_FALSE(archiver.RecordRows({rows[1]}));
    // The message names the file in the system's own separators.
    EXPECT_EQ(archiver.Failure(), "Cannot write file " + fs::path(file).make_preferred().string());
    EXPECT_TRUE(archiver.Recording());
    EXPECT_TRUE(archiver.Behind());
    EXPECT_EQ(archiver.RowsOwed(), 1u);
    // The file holds the first row's save plus the 7 torn bytes.
    EXPECT_EQ(ReadBytes(file).size(), Saved({rows[0]}).size() + 7);
    // EndRun cannot end the run while a row is owed, so the marker stays.
    EXPECT_FALSE(archiver.EndRun());
    EXPECT_TRUE(fs::exists(file.string() + ".recording"));

    failing = false;
    // CatchUp cuts the 7 torn bytes, writes the owed row, and then carries out the end that EndRun
    // could not.
    EXPECT_TRUE(archiver.CatchUp());
    EXPECT_EQ(ReadBytes(file), Saved({rows[0], rows[1]}));
    EXPECT_FALSE(fs::exists(file.string() + ".recording")) << "the run's end was owed too";
    EXPECT_FALSE(archiver.Recording());
    // Rows after the end add nothing.
    EXPECT_TRUE(archiver.RecordRows({rows[2]}));
    EXPECT_EQ(ReadBytes(file), Saved({rows[0], rows[1]}));
}

// Giving up leaves the run as a crash would: interrupted, for the next start to repair.
TEST_F(RunArchiverTest, GivingUpLeavesTheRunInterrupted) {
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
    // GiveUp drops the owed row and ends the run without finishing the file.
    archiver.GiveUp();
    EXPECT_FALSE(archiver.Behind());
    EXPECT_FALSE(archiver.Recording());
    EXPECT_EQ(archiver.RowsOwed(), 0u);
    failing = false;
    // With nothing owed, CatchUp succeeds and writes nothing: the marker and the first row stay,
    // just as a crash would leave them.
    EXPECT_TRUE(archiver.CatchUp());
    EXPECT_TRUE(fs::exists(file.string() + ".recording"));
    EXPECT_EQ(ReadBytes(file), Saved({RowAt(1, 21, 20)}));
}

TEST_F(RunArchiverTest, RecoveredRunsAreShownInTheirFolder) {
    std::string interrupted;
    {
        // This archiver goes out of scope without EndRun, which leaves the marker behind as a
        // crash would.
        RunArchiver crashing((root / "runs").string());
        ASSERT_TRUE(crashing.StartRun(start));
        ASSERT_TRUE(crashing.RecordRows({RowAt(1, 21, 20)}));
        interrupted = crashing.LastRunShown();
    }
    RunArchiver archiver((root / "runs").string());
    // A second archiver on the same folder repairs the run; its recovered path has the same
    // relative form as LastRunShown.
    ASSERT_TRUE(archiver.RecoverInterruptedRuns());
    EXPECT_EQ(archiver.RecoveredRunsShown(), std::vector<std::string>{interrupted});
    EXPECT_EQ(interrupted.rfind("runs/", 0), 0u) << interrupted;
}

} // namespace
