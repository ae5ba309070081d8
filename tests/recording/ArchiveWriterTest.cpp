#include "recording/ArchiveWriter.h"

#include "base/Exception.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"

#include "support/FileBytes.h"
#include "support/TickRows.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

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

// A disk that fails, as a full one does, for the next calls it is told to: each failing call
// writes the first bytes of its text, as many as it is told (a torn write), and then raises.
class FailingDisk {
public:
    ArchiveDisk Disk() {
        return [this](AppendFile& file, std::string_view text) { Append(file, text); };
    }
    void FailNext(int calls, std::size_t tornBytes = 0) {
        const std::lock_guard<std::mutex> lock(mutex);
        failuresLeft = calls;
        torn = tornBytes;
    }
    // Every call, the failed ones included.
    int Calls() const {
        const std::lock_guard<std::mutex> lock(mutex);
        return calls;
    }

private:
    void Append(AppendFile& file, std::string_view text) {
        std::unique_lock<std::mutex> lock(mutex);
        ++calls;
        if (failuresLeft == 0) {
            lock.unlock();
            file.Append(text);
            return;
        }
        --failuresLeft;
        file.Append(text.substr(0, std::min(torn, text.size())));
        throw EFileError("Cannot write file " + file.Path());
    }

    mutable std::mutex mutex;
    int calls = 0;
    int failuresLeft = 0;
    std::size_t torn = 0;
};

// Long enough that no retry comes by itself while a test looks: only Drain makes one.
constexpr std::chrono::hours NoRetryMeanwhile(1);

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

// Drains until the writer is no longer behind (the disk has stopped failing), at most tries times.
void DrainUntilCaughtUp(ArchiveWriter& writer, int tries = 20) {
    for (int i = 0; i < tries; ++i) {
        writer.Drain();
        if (!writer.Facts().Behind)
            return;
    }
    ADD_FAILURE() << "still behind after " << tries << " tries";
}

// A disk that fails for a while loses nothing: the rows wait in memory, every try writes what
// the run owes, and once the disk works the file is byte for byte what an uninterrupted run
// leaves: the header if it never made it, no trace of a torn write, every row, and no marker.
TEST_F(ArchiveWriterTest, ARunWhoseWritesFailForAWhileEndsAsIfTheyNeverHad) {
    const struct {
        const char* What;
        int RowsBefore; // rows written before the disk fails; -1: it fails before the header
        int Failures;
        std::size_t TornBytes;
    } cases[] = {
        {"full at Run", -1, 3, 0},
        {"full at Run, a torn header", -1, 2, 10},
        {"full mid-run", 4, 3, 0},
        {"full mid-run, a torn line", 4, 2, 25},
        {"full mid-run, a line and a torn one", 4, 1, 70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        fs::remove_all(runs);
        FailingDisk disk;
        ArchiveWriter writer(runs, {}, disk.Disk(), NoRetryMeanwhile);
        const std::vector<TickRow> rows = Rows(1, 12);
        const std::size_t before = static_cast<std::size_t>(std::max(c.RowsBefore, 0));
        if (c.RowsBefore < 0)
            disk.FailNext(c.Failures, c.TornBytes);
        writer.StartRun(start);
        for (std::size_t i = 0; i < before; ++i)
            writer.Post(rows[i]);
        writer.Drain();
        if (c.RowsBefore >= 0)
            disk.FailNext(c.Failures, c.TornBytes);
        for (std::size_t i = before; i < 8; ++i)
            writer.Post(rows[i]);
        writer.Drain();

        ArchiveFacts facts = writer.Facts();
        ASSERT_TRUE(facts.Behind);
        const fs::path file = fs::path(runs) / FilesInRuns().front();
        EXPECT_EQ(facts.Failure, "Cannot write file " + file.string());
        EXPECT_EQ(facts.RowsWaiting, 8 - before);
        EXPECT_TRUE(facts.RunOpen);
        EXPECT_TRUE(fs::exists(file.string() + ".recording"));

        // Rows and the end keep coming while the disk fails.
        for (std::size_t i = 8; i < rows.size(); ++i)
            writer.Post(rows[i]);
        writer.EndRun();
        DrainUntilCaughtUp(writer);
        facts = writer.Facts();
        EXPECT_EQ(ReadBytes(file), Saved(rows));
        EXPECT_FALSE(fs::exists(file.string() + ".recording"));
        EXPECT_EQ(FilesInRuns(), std::vector<std::string>{file.filename().string()});
        EXPECT_EQ(facts.FailureCount, 1) << "a failure and its retries are one failure";
        EXPECT_EQ(facts.Failure, "");
        EXPECT_TRUE(facts.CaughtUp);
        EXPECT_FALSE(facts.RunOpen);
        EXPECT_EQ(facts.RowsWaiting, 0u);
        EXPECT_EQ(facts.StepsWaiting, 0u);
    }
}

// While behind, the writer tries again only every retry interval: rows posted meanwhile wait for
// that try instead of each making one of its own, and the try writes them all in one append.
TEST_F(ArchiveWriterTest, WhileBehindRowsWaitForTheNextTry) {
    FailingDisk disk;
    ArchiveWriter writer(runs, {}, disk.Disk(), NoRetryMeanwhile);
    const std::vector<TickRow> rows = Rows(1, 10);
    writer.StartRun(start);
    writer.Drain();
    disk.FailNext(2);
    writer.Post(rows[0]);
    writer.Drain();
    ASSERT_TRUE(writer.Facts().Behind);
    const int calls = disk.Calls();
    for (std::size_t i = 1; i < rows.size(); ++i)
        writer.Post(rows[i]);
    writer.EndRun();
    EXPECT_EQ(writer.Facts().RowsWaiting, rows.size());
    // Whatever the writer would do with the steps, it has had the time to.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(disk.Calls(), calls) << "the disk was tried before the retry was due";

    writer.Drain();
    EXPECT_EQ(disk.Calls(), calls + 1);
    EXPECT_TRUE(writer.Facts().Behind);
    writer.Drain();
    EXPECT_EQ(disk.Calls(), calls + 2) << "one append for every row waiting";
    EXPECT_FALSE(writer.Facts().Behind);
    EXPECT_EQ(ReadBytes(root / writer.Facts().LastRunShown), Saved(rows));
}

// The writer tries again by itself; its facts tell the window that it is behind, with the rows
// waiting and the reason, then that it has caught up.
TEST_F(ArchiveWriterTest, TheWriterRetriesByItselfAndTellsWhenItHasCaughtUp) {
    FailingDisk disk;
    std::mutex seenMutex;
    std::vector<ArchiveFacts> seen;
    ArchiveWriter writer(
        runs,
        [&](const ArchiveFacts& facts) {
            const std::lock_guard<std::mutex> lock(seenMutex);
            seen.push_back(facts);
        },
        disk.Disk(), std::chrono::milliseconds(20));
    const std::vector<TickRow> rows = Rows(1, 3);
    disk.FailNext(3);
    writer.StartRun(start);
    for (const TickRow& row : rows)
        writer.Post(row);
    const auto deadline = std::chrono::steady_clock::now() + Patience;
    while (!writer.Facts().CaughtUp && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(writer.Facts().CaughtUp);
    const ArchiveFacts facts = writer.Facts();
    EXPECT_FALSE(facts.Behind);
    EXPECT_EQ(facts.Failure, "");
    EXPECT_EQ(facts.RowsWaiting, 0u);
    EXPECT_EQ(disk.Calls(), 4);
    EXPECT_EQ(ReadBytes(root / facts.LastRunShown), Saved(rows));

    {
        const std::lock_guard<std::mutex> lock(seenMutex);
        const auto behind =
            std::find_if(seen.begin(), seen.end(), [](const ArchiveFacts& f) { return f.Behind; });
        ASSERT_NE(behind, seen.end());
        EXPECT_EQ(behind->Failure.rfind("Cannot write file ", 0), 0u) << behind->Failure;
        EXPECT_FALSE(behind->CaughtUp);
        EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [&](const ArchiveFacts& f) {
            return f.Behind && f.RowsWaiting == rows.size();
        })) << "the rows were never told as waiting";
    }

    // The next run starts afresh.
    writer.EndRun();
    writer.StartRun(start);
    writer.Drain();
    EXPECT_FALSE(writer.Facts().CaughtUp);
    EXPECT_EQ(writer.Facts().FailureCount, 1);
}

// A run that ends while behind keeps its place: the next run's file is only made once the one
// before is complete, and each file gets its own rows.
TEST_F(ArchiveWriterTest, ARunStartedWhileTheLastOneIsBehindWaitsForIt) {
    FailingDisk disk;
    ArchiveWriter writer(runs, {}, disk.Disk(), NoRetryMeanwhile);
    const std::vector<TickRow> first = Rows(1, 4);
    const std::vector<TickRow> second = Rows(1, 3);
    writer.StartRun(start);
    writer.Post(first[0]);
    writer.Drain();
    disk.FailNext(2, 30);
    for (std::size_t i = 1; i < first.size(); ++i)
        writer.Post(first[i]);
    writer.EndRun();
    writer.StartRun(start);
    for (const TickRow& row : second)
        writer.Post(row);
    writer.EndRun();
    writer.Drain();
    EXPECT_EQ(FilesInRuns().size(), 2u) << "the first run's file and its marker only";

    DrainUntilCaughtUp(writer);
    writer.Drain();
    const std::vector<std::string> files = FilesInRuns();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(ReadBytes(fs::path(runs) / files[0]), Saved(first));
    EXPECT_EQ(ReadBytes(fs::path(runs) / files[1]), Saved(second));
    EXPECT_EQ(files[1], files[0].substr(0, files[0].size() - 3) + "_2.Ps");
    EXPECT_EQ(writer.Facts().StepsWaiting, 0u);
}

// A failure leaves the run interrupted only when the writer ends while the disk still fails: the
// next start repairs it with the rows that made it, and a later run is not held up by it.
TEST_F(ArchiveWriterTest, AWriterEndedWhileTheDiskFailsLeavesTheRunInterrupted) {
    FailingDisk disk;
    const std::vector<TickRow> rows = Rows(1, 4);
    std::string failedRun;
    {
        ArchiveWriter writer(runs, {}, disk.Disk(), NoRetryMeanwhile);
        writer.StartRun(start);
        writer.Post(rows[0]);
        writer.Drain();
        failedRun = writer.Facts().LastRunShown;
        disk.FailNext(1000, 20);
        writer.Post(rows[1]);
        writer.EndRun();
        writer.Drain();
        EXPECT_TRUE(writer.Facts().Behind);
    }
    const fs::path file = root / failedRun;
    EXPECT_TRUE(fs::exists(file.string() + ".recording"));

    disk.FailNext(0);
    ArchiveWriter writer(runs, {}, disk.Disk(), NoRetryMeanwhile);
    writer.StartRun(start);
    writer.RecoverInterruptedRuns();
    writer.Drain();
    EXPECT_EQ(writer.Facts().RecoveredRunsShown, std::vector<std::string>{failedRun});
    EXPECT_EQ(ReadBytes(file), Saved({rows[0]}));
    EXPECT_FALSE(fs::exists(file.string() + ".recording"));
    EXPECT_TRUE(writer.Facts().RunOpen);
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
