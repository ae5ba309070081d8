#pragma once

#include "recording/RunArchive.h"
#include "recording/RunArchiver.h"
#include "recording/TickRow.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the archive writer has done so far, as one snapshot.
struct ArchiveFacts {
    // As RunArchiver shows them.
    std::string LastRunShown;
    std::vector<std::string> RecoveredRunsShown;
    std::string Failure;
    // Counts every failure, so that a new one is told from the last one when their texts match.
    int FailureCount = 0;
    bool RunOpen = false;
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
// dropped. A failure ends the run's archiving, as RunArchiver's rule says.
class ArchiveWriter {
public:
    // What factsChanged is given after every step, on the writer's thread: the facts then.
    using FactsChanged = std::function<void(const ArchiveFacts&)>;

    // factsChanged, when given, is called on the writer's thread after every step; it must not
    // call Drain, nor throw.
    explicit ArchiveWriter(std::string folder, FactsChanged factsChanged = {},
                           ArchiveDisk disk = AppendToDisk);
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;
    // Does every step posted, then ends the thread. A run not ended stays interrupted.
    ~ArchiveWriter();

    void StartRun(std::time_t start);
    void Post(TickRow row);
    void EndRun();
    void RecoverInterruptedRuns();
    // Returns once every step posted before it is done.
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

    // Touched by the writer's thread only.
    RunArchiver archiver;
    const FactsChanged factsChanged;

    mutable std::mutex mutex;
    std::condition_variable stepQueued;
    std::condition_variable stepDone;
    std::deque<Step> steps;
    std::uint64_t stepsQueued = 0;
    std::uint64_t stepsDone = 0;
    bool stopping = false;
    ArchiveFacts facts;

    std::thread writer;
};
