/*
 * Checks how CoalescingSaver turns many Changed() calls into few writes. The fixture's factory
 * takes a snapshot of value when a save begins and hands back a closure that writes that snapshot
 * later. Delayed saves run the closure off the test's thread, and SaveNow runs it on the caller's
 * thread. The writer records each snapshot and its thread under a mutex, or throws while failing
 * is set. The tests cover coalescing, saving during a stream of changes, immediate saving with its
 * error, and failures that are signalled once.
 */
#include "app/support/AppTestSupport.h"

#include "app/window/CoalescingSaver.h"
#include "base/Exception.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The saver of a counter, with a writer that records what each write got and on which thread.
class CoalescingSaverTest : public testing::Test {
protected:
    static constexpr int Delay = 100;

    // The factory runs once per save: snapshots counts the calls, and the copied value makes the
    // write see the state at snapshot time even if value changes before the closure runs.
    CoalescingSaver saver{[this] {
                              const int snapshot = value;
                              ++snapshots;
                              return [this, snapshot] { Write(snapshot); };
                          },
                          Delay};

    // Runs on the saver's thread for delayed saves; attempts also counts failed writes, and the
    // throw comes before the lock, so a failure records nothing.
    void Write(int snapshot) {
        ++attempts;
        if (failing)
            throw EFileError("Cannot write file counter.txt: No space left on device");
        const std::lock_guard<std::mutex> lock(mutex);
        written.push_back(snapshot);
        writerThreads.push_back(std::this_thread::get_id());
    }

    // Hands back a copy taken under the lock, because a writer thread may be appending while the
    // test reads.
    std::vector<int> Written() {
        const std::lock_guard<std::mutex> lock(mutex);
        return written;
    }

    // Gives a save that should not come the time to come: several delays.
    void Settle() {
        // With Delay 100 this waits 3 × 200 ms = 600 ms, several delays in all.
        for (int i = 0; i < 3; ++i)
            QTest::qWait(2 * Delay);
    }

    int value = 0;
    int snapshots = 0;
    // Atomic because the writer thread changes or reads them while the test thread does too.
    std::atomic<int> attempts{0};
    std::atomic<bool> failing{false};
    std::mutex mutex;
    std::vector<int> written;
    std::vector<std::thread::id> writerThreads;
};

TEST_F(CoalescingSaverTest, ABurstOfChangesMakesOneWriteOfTheLastStateOffTheWindowsThread) {
    for (value = 1; value <= 100; ++value)
        saver.Changed();
    // The loop ends with value at 101; stepping back makes it 100, the last state given to
    // Changed().
    --value;
    EXPECT_TRUE(Written().empty()) << "nothing is written before the delay ends";
    ASSERT_TRUE(WaitUntil([&] { return !Written().empty(); }));
    Settle();
    EXPECT_EQ(Written(), std::vector<int>{100});
    // A hundred Changed() calls led to a single snapshot.
    EXPECT_EQ(snapshots, 1);
    EXPECT_NE(writerThreads.front(), std::this_thread::get_id());

    value = 7;
    saver.Changed();
    ASSERT_TRUE(WaitUntil([&] { return Written().size() == 2; }));
    Settle();
    EXPECT_EQ(Written(), (std::vector<int>{100, 7}));
}

// Changes that never pause are still saved every delay, not only once they stop.
TEST_F(CoalescingSaverTest, AStreamOfChangesIsSavedWhileItGoesOn) {
    for (value = 1; value <= 10; ++value) {
        saver.Changed();
        // Ten changes 50 ms apart span about 500 ms, five delays, so at least one save must land
        // before the loop ends.
        QTest::qWait(Delay / 2);
    }
    EXPECT_FALSE(Written().empty());
}

TEST_F(CoalescingSaverTest, SaveNowWritesAtOnceAndTakesTheWaitingChangeWithIt) {
    value = 3;
    saver.Changed();
    // SaveNow writes at once on this thread, so Written() is checked without waiting.
    saver.SaveNow();
    EXPECT_EQ(Written(), std::vector<int>{3});
    EXPECT_EQ(writerThreads.front(), std::this_thread::get_id());
    Settle();
    EXPECT_EQ(Written(), std::vector<int>{3}) << "the change was saved once";

    failing = true;
    try {
        saver.SaveNow();
        FAIL() << "no error";
    } catch (const EFileError& error) {
        EXPECT_EQ(error.Message(), "Cannot write file counter.txt: No space left on device");
    }
}

// A disk that stays full is reported once, not at every save; again once it failed anew after a save
// that worked.
TEST_F(CoalescingSaverTest, ABackgroundFailureIsReportedOnceUntilASaveWorks) {
    QSignalSpy failures(&saver, &CoalescingSaver::Failed);
    failing = true;
    for (int save = 1; save <= 3; ++save) {
        ++value;
        saver.Changed();
        // Each change waits for its attempt, so three separate saves fail rather than one
        // coalesced save.
        ASSERT_TRUE(WaitUntil([&] { return attempts == save; }));
    }
    Settle();
    ASSERT_EQ(failures.count(), 1);
    EXPECT_EQ(failures.front().front().toString(), "Cannot write file counter.txt: No space left on device");

    failing = false;
    // A save that works resets the reporting, so the next failure signals again.
    saver.Changed();
    ASSERT_TRUE(WaitUntil([&] { return Written().size() == 1; }));
    failing = true;
    saver.Changed();
    EXPECT_TRUE(WaitUntil([&] { return failures.count() == 2; }));
}

} // namespace
