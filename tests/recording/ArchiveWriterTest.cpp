#include "recording/ArchiveWriter.h"

#include "base/Exception.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"

#include "support/FileBytes.h"
#include "support/TickRows.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace fs = std::filesystem;

namespace {

// Long enough for any machine; only a writer that holds up the test's thread runs into it.
constexpr std::chrono::seconds Patience(20);

// A slow drive in the test's hands: while its gate is closed, every append waits at it before
// it goes to the file.
class GatedDisk {
public:
    ArchiveDisk Disk() {
        return [this](AppendFile& file, std::string_view text) { Append(file, text); };
    }
    void Close() {
        const std::lock_guard<std::mutex> lock(mutex);
        open = false;
    }
    void Open() {
        const std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
    // Waits until an append waits at the closed gate; false when none came.
    bool WaitForHeldAppend() {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, Patience, [&] { return held > 0; });
    }
    // The appends that reached the file.
    int Appends() const {
        const std::lock_guard<std::mutex> lock(mutex);
        return appends;
    }
    // Whether an append stopped waiting for the gate: the thread that opens it was held meanwhile.
    bool GaveUp() const {
        const std::lock_guard<std::mutex> lock(mutex);
        return gaveUp;
    }

private:
    void Append(AppendFile& file, std::string_view text) {
        std::unique_lock<std::mutex> lock(mutex);
        ++held;
        changed.notify_all();
        if (!changed.wait_for(lock, Patience, [&] { return open; }))
            gaveUp = true;
        --held;
        lock.unlock();
        file.Append(text);
        lock.lock();
        ++appends;
    }

    mutable std::mutex mutex;
    std::condition_variable changed;
    bool open = true;
    int held = 0;
    int appends = 0;
    bool gaveUp = false;
};

class ArchiveWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = CreateUniqueFolder("archivewriter-");
        runs = (root / "runs").string();
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Saved(const std::vector<TickRow>& rows) const { return SavedFor(rows, root); }
    std::vector<std::string> FilesInRuns() const { return FileNamesIn(runs); }
    // Rows of seconds first.., a reading lost now and then on either line.
    static std::vector<TickRow> Rows(int first, int count) {
        std::vector<TickRow> rows;
        for (int second = first; second < first + count; ++second)
            rows.push_back(RowAt(second, second % 7 == 3 ? std::nullopt : std::optional<double>(20 + second),
                                 second % 5 == 4 ? std::nullopt : std::optional<double>(19.5 + second)));
        return rows;
    }

    fs::path root;
    std::string runs;
    const std::time_t start = 1'800'000'000;
};

// Posting never waits for the disk: every row is posted while the disk holds the first one. They
// wait in memory, and the writer takes them all into its next append.
TEST_F(ArchiveWriterTest, RowsWaitInMemoryWhileTheDiskIsSlowAndAllReachTheFile) {
    GatedDisk disk;
    std::mutex seenMutex;
    std::vector<ArchiveFacts> seen;
    ArchiveWriter writer(
        runs,
        [&](const ArchiveFacts& facts) {
            const std::lock_guard<std::mutex> lock(seenMutex);
            seen.push_back(facts);
        },
        disk.Disk());
    writer.StartRun(start);
    writer.Drain();
    const fs::path file = root / writer.Facts().LastRunShown;
    const int headerAppends = disk.Appends();

    const std::vector<TickRow> rows = Rows(1, 50);
    disk.Close();
    writer.Post(rows[0]);
    ASSERT_FALSE(disk.GaveUp()) << "posting waited for the disk";
    ASSERT_TRUE(disk.WaitForHeldAppend());
    for (std::size_t i = 1; i < rows.size(); ++i)
        writer.Post(rows[i]);
    ASSERT_FALSE(disk.GaveUp()) << "posting waited for the disk";
    EXPECT_EQ(writer.Facts().RowsWaiting, rows.size());
    EXPECT_TRUE(writer.Facts().RunOpen);
    EXPECT_EQ(ReadBytes(file), Saved({}));

    disk.Open();
    writer.EndRun();
    writer.Drain();
    EXPECT_FALSE(disk.GaveUp());
    EXPECT_EQ(disk.Appends() - headerAppends, 2); // the first row, then the 49 that waited
    EXPECT_EQ(ReadBytes(file), Saved(rows));
    EXPECT_FALSE(fs::exists(file.string() + ".recording"));
    const ArchiveFacts facts = writer.Facts();
    EXPECT_EQ(facts.RowsWaiting, 0u);
    EXPECT_EQ(facts.StepsWaiting, 0u);
    EXPECT_FALSE(facts.RunOpen);
    EXPECT_EQ(facts.Failure, "");

    // Every step told its facts, the last one before Drain returned.
    const std::lock_guard<std::mutex> lock(seenMutex);
    ASSERT_EQ(seen.size(), 4u); // the start, the first row, the 49 rows, the end
    EXPECT_TRUE(seen[0].RunOpen);
    EXPECT_EQ(seen[0].LastRunShown, facts.LastRunShown);
    EXPECT_EQ(seen[1].RowsWaiting, rows.size() - 1);
    EXPECT_EQ(seen[2].RowsWaiting, 0u);
    EXPECT_EQ(seen[2].StepsWaiting, 1u) << "the end is still to come";
    EXPECT_FALSE(seen[3].RunOpen);
    EXPECT_EQ(seen[3].StepsWaiting, 0u);
    // Each snapshot is newer than the one before: a reader can keep the newest.
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GT(seen[i].Version, seen[i - 1].Version);
}

// A failing disk ends the run's archiving only: the file keeps what was written and is repaired as
// an interrupted run, the rows after the failure go nowhere, and the next run starts afresh.
TEST_F(ArchiveWriterTest, AFailureEndsTheRunsArchivingAndLeavesItInterrupted) {
    std::atomic<bool> failing{false};
    ArchiveWriter writer(runs, {}, [&](AppendFile& file, std::string_view text) {
        if (failing)
            throw EFileError("Cannot write file " + file.Path());
        file.Append(text);
    });
    const std::vector<TickRow> rows = Rows(1, 3);
    writer.StartRun(start);
    writer.Post(rows[0]);
    writer.Drain();
    const std::string failedRun = writer.Facts().LastRunShown;
    const fs::path file = root / failedRun;

    failing = true;
    writer.Post(rows[1]);
    writer.Drain();
    ArchiveFacts facts = writer.Facts();
    EXPECT_EQ(facts.Failure.rfind("Cannot write file ", 0), 0u) << facts.Failure;
    EXPECT_NE(facts.Failure.find(file.filename().string()), std::string::npos) << facts.Failure;
    EXPECT_EQ(facts.FailureCount, 1);
    EXPECT_FALSE(facts.RunOpen);
    EXPECT_EQ(facts.RowsWaiting, 0u);

    failing = false;
    writer.Post(rows[2]);
    writer.EndRun();
    writer.Drain();
    EXPECT_EQ(ReadBytes(file), Saved({rows[0]}));
    EXPECT_TRUE(fs::exists(file.string() + ".recording"));
    EXPECT_EQ(writer.Facts().FailureCount, 1);
    EXPECT_EQ(writer.Facts().RowsWaiting, 0u);

    writer.StartRun(start);
    writer.Drain();
    facts = writer.Facts();
    EXPECT_EQ(facts.Failure, "");
    EXPECT_TRUE(facts.RunOpen);
    // The run that failed is repaired; the one recording now is left alone.
    writer.RecoverInterruptedRuns();
    writer.Drain();
    EXPECT_EQ(writer.Facts().RecoveredRunsShown, std::vector<std::string>{failedRun});
    EXPECT_FALSE(fs::exists(file.string() + ".recording"));
    EXPECT_TRUE(writer.Facts().RunOpen);

    failing = true;
    writer.Post(rows[2]);
    writer.Drain();
    EXPECT_EQ(writer.Facts().FailureCount, 2);
}

// The steps keep their order: rows posted after an end and a new start, all queued behind a slow
// disk, go to the new run's file.
TEST_F(ArchiveWriterTest, RunsEndedAndStartedBehindASlowDiskGetTheirOwnRows) {
    GatedDisk disk;
    ArchiveWriter writer(runs, {}, disk.Disk());
    const std::vector<TickRow> first = Rows(1, 3);
    const std::vector<TickRow> second = Rows(1, 2);
    disk.Close();
    writer.StartRun(start);
    ASSERT_TRUE(disk.WaitForHeldAppend());
    for (const TickRow& row : first)
        writer.Post(row);
    writer.EndRun();
    writer.StartRun(start);
    for (const TickRow& row : second)
        writer.Post(row);
    writer.EndRun();
    EXPECT_EQ(writer.Facts().RowsWaiting, first.size() + second.size());

    disk.Open();
    writer.Drain();
    const std::vector<std::string> files = FilesInRuns();
    ASSERT_EQ(files.size(), 2u);
    const std::string firstName = files[0];
    EXPECT_EQ(files[1], firstName.substr(0, firstName.size() - 3) + "_2.Ps");
    EXPECT_EQ(ReadBytes(fs::path(runs) / files[0]), Saved(first));
    EXPECT_EQ(ReadBytes(fs::path(runs) / files[1]), Saved(second));
    EXPECT_EQ(writer.Facts().LastRunShown, "runs/" + files[1]);
    EXPECT_EQ(writer.Facts().RowsWaiting, 0u);
}

// The writer's end does what was posted before it.
TEST_F(ArchiveWriterTest, TheDestructorWritesWhatWasPosted) {
    const std::vector<TickRow> rows = Rows(1, 5);
    GatedDisk disk;
    {
        ArchiveWriter writer(runs, {}, disk.Disk());
        disk.Close();
        writer.StartRun(start);
        ASSERT_TRUE(disk.WaitForHeldAppend());
        for (const TickRow& row : rows)
            writer.Post(row);
        writer.EndRun();
        disk.Open();
    }
    const std::vector<std::string> files = FilesInRuns();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(ReadBytes(fs::path(runs) / files[0]), Saved(rows));
}

} // namespace
