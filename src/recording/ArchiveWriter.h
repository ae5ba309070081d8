#pragma once

#include "recording/RunArchive.h"
#include "recording/RunArchiver.h"
#include "recording/TickRow.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// What the archive writer has done so far, as one snapshot.
struct ArchiveFacts {
    // As RunArchiver shows them.
    std::string LastRunShown;
    std::vector<std::string> RecoveredRunsShown;
    std::string Failure;
    // Counts the failures, a failure and its retries once, so that a new one is told from the
    // last one when their texts match.
    int FailureCount = 0;
    bool RunOpen = false;
    // A write failed: the run's rows wait in memory and the writer tries again every few seconds.
    bool Behind = false;
    // The run fell behind and has written everything since.
    bool CaughtUp = false;
    // Rows posted and not yet on disk, the ones being written included: a row is a second.
    std::size_t RowsWaiting = 0;
    // Steps posted and not yet done: none once everything posted is on disk.
    std::size_t StepsWaiting = 0;
    // Grows with every change, so that a reader who gets snapshots by several ways keeps the newest.
    std::uint64_t Version = 0;
};

// The run archive (RunArchiver) on a thread of its own, so that the disk never holds up the
// recording: the steps are only queued and return at once, and the thread does them in the
// order they came. When it comes to rows, it takes every row waiting and appends them in one
// write and sync: while the disk is slower than the ticks, rows wait in memory and none is
// dropped. A failed write (a full disk) loses nothing either: the run keeps what it owes, the
// thread tries again every retryInterval with the rows and the end that came meanwhile, and a
// step that needs the run done first (the next start) waits until it is.
class ArchiveWriter {
public:
    // What factsChanged is given after every step, on the writer's thread: the facts then.
    using FactsChanged = std::function<void(const ArchiveFacts&)>;
    static constexpr std::chrono::milliseconds RetryInterval{5000};

    // factsChanged, when given, is called on the writer's thread after every step and every
    // retry; it must not call Drain, nor throw.
    explicit ArchiveWriter(std::string folder, FactsChanged factsChanged = {},
                           ArchiveDisk disk = AppendToDisk,
                           std::chrono::milliseconds retryInterval = RetryInterval);
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;
    // Does every step posted, then ends the thread. A run not ended stays interrupted; so does
    // one whose writes still fail, tried once more: what it owes is lost.
    ~ArchiveWriter();

    void StartRun(std::time_t start);
    void Post(TickRow row);
    void EndRun();
    void RecoverInterruptedRuns();
    // Has what waits for the disk tried again at once, and returns once every step posted
    // before it is done, or once a try has failed since the call (Facts().Behind then).
    void Drain();

    ArchiveFacts Facts() const;

private:
    struct Step {
        enum class Kind { StartRun, Rows, EndRun, RecoverInterruptedRuns };
        Kind What;
        std::time_t Start = 0;
        std::vector<TickRow> Rows;
    };

    void Queue(Step step);
    void WriteSteps();
    bool Do(const Step& step);
    // The step at the front, when the writer may take it now: while the run is behind, only
    // the run's own rows and end join its next try.
    std::optional<Step> TakeStep(bool behind);

    // Touched by the writer's thread only.
    RunArchiver archiver;
    const FactsChanged factsChanged;
    const std::chrono::milliseconds retryInterval;

    mutable std::mutex mutex;
    std::condition_variable stepQueued;
    std::condition_variable stepDone;
    std::deque<Step> steps;
    std::uint64_t stepsQueued = 0;
    std::uint64_t stepsDone = 0;
    // Tries that failed, so that Drain can tell one that failed after it was called.
    std::uint64_t failedTries = 0;
    bool retryNow = false;
    bool stopping = false;
    ArchiveFacts facts;

    std::thread writer;
};
