/*
 * Runs the RunArchiver on a worker thread fed by a mutex-guarded queue of steps. Callers append
 * steps and notify stepQueued; WriteSteps takes them one at a time, does each without the lock,
 * then refreshes the shared facts, calls factsChanged and signals stepDone. While the archiver is
 * behind, the worker waits out retryInterval or a Drain, then takes the next rows or end step or
 * calls CatchUp. Drain compares the queued, done and failed counters to know when to return.
 */
#include "recording/ArchiveWriter.h"

#include <utility>

// The writer thread is declared last, so it starts only after the archiver, callback, mutex and
// queue it uses are constructed.
ArchiveWriter::ArchiveWriter(std::string folder, FactsChanged factsChanged, ArchiveDisk disk,
                             std::chrono::milliseconds retryInterval)
    : archiver(std::move(folder), std::move(disk)), factsChanged(std::move(factsChanged)),
      retryInterval(retryInterval), writer([this] { WriteSteps(); }) {}

ArchiveWriter::~ArchiveWriter() {
    {
        // stopping is set under the lock, so the worker cannot miss it between its check and its
        // wait; join returns once the queue is empty and the archiver is no longer behind.
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    stepQueued.notify_one();
    writer.join();
}

void ArchiveWriter::StartRun(std::time_t start) {
    Queue({Step::Kind::StartRun, start, {}});
}

void ArchiveWriter::Post(TickRow row) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        ++facts.RowsWaiting;
        ++facts.Version;
        // Rows that follow rows join them: the thread writes them together.
        if (!steps.empty() && steps.back().What == Step::Kind::Rows) {
            steps.back().Rows.push_back(std::move(row));
            return;
        }
        steps.push_back({Step::Kind::Rows, 0, {std::move(row)}});
        // stepsQueued and StepsWaiting count steps, not rows: a row that joined the last step
        // leaves them unchanged, while RowsWaiting still grows.
        ++stepsQueued;
        ++facts.StepsWaiting;
    }
    stepQueued.notify_one();
}

void ArchiveWriter::EndRun() {
    Queue({Step::Kind::EndRun, 0, {}});
}

void ArchiveWriter::RecoverInterruptedRuns() {
    Queue({Step::Kind::RecoverInterruptedRuns, 0, {}});
}

void ArchiveWriter::Queue(Step step) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        steps.push_back(std::move(step));
        ++stepsQueued;
        ++facts.StepsWaiting;
        ++facts.Version;
    }
    stepQueued.notify_one();
}

void ArchiveWriter::Drain() {
    std::unique_lock<std::mutex> lock(mutex);
    // Snapshots taken at the call: only steps queued before it count toward waiting, and only
    // failures after it end the wait.
    const std::uint64_t posted = stepsQueued;
    const std::uint64_t failed = failedTries;
    // A writer that is behind would otherwise sleep out the retry interval; retryNow wakes it for
    // a try at once.
    if (facts.Behind) {
        retryNow = true;
        stepQueued.notify_one();
    }
    // Returns once every earlier step is done and nothing is behind, or once any try has failed
    // since the call, so a failing disk does not block the caller forever.
    stepDone.wait(lock, [&] { return (stepsDone >= posted && !facts.Behind) || failedTries > failed; });
}

ArchiveFacts ArchiveWriter::Facts() const {
    const std::lock_guard<std::mutex> lock(mutex);
    return facts;
}

bool ArchiveWriter::Do(const Step& step) {
    switch (step.What) {
    case Step::Kind::StartRun:
        return archiver.StartRun(step.Start);
    case Step::Kind::Rows:
        return archiver.RecordRows(step.Rows);
    case Step::Kind::EndRun:
        return archiver.EndRun();
    case Step::Kind::RecoverInterruptedRuns:
        return archiver.RecoverInterruptedRuns();
    }
    return true;
}

std::optional<ArchiveWriter::Step> ArchiveWriter::TakeStep(bool behind) {
    if (steps.empty())
        return std::nullopt;
    const Step::Kind kind = steps.front().What;
    // A start or a recovery would touch another run, so it stays queued until the behind run has
    // caught up.
    if (behind && kind != Step::Kind::Rows && kind != Step::Kind::EndRun)
        return std::nullopt;
    Step step = std::move(steps.front());
    steps.pop_front();
    return step;
}

void ArchiveWriter::WriteSteps() {
    std::unique_lock<std::mutex> lock(mutex);
    std::chrono::steady_clock::time_point nextTry;
    for (;;) {
        const bool behind = archiver.Behind();
        // While behind, the worker wakes only at nextTry, on Drain's retryNow, or on stopping;
        // newly queued steps alone do not wake it.
        if (behind)
            stepQueued.wait_until(lock, nextTry, [&] { return stopping || retryNow; });
        else
            stepQueued.wait(lock, [&] { return stopping || !steps.empty(); });
        // Reached only when not behind, with stopping set and an empty queue, so the thread ends.
        if (!behind && steps.empty())
            return;
        retryNow = false;
        const std::optional<Step> step = TakeStep(behind);
        lock.unlock();

        const std::size_t owedBefore = archiver.RowsOwed();
        // With no step taken, because the queue is empty or a start or recovery is at the front
        // while behind, the worker retries the owed writes through CatchUp.
        const bool done = step ? Do(*step) : archiver.CatchUp();

        lock.lock();
        if (!done) {
            ++failedTries;
            // A failure and its retries are one failure to the reader.
            if (!behind)
                ++facts.FailureCount;
            nextTry = std::chrono::steady_clock::now() + retryInterval;
            // Nothing will try again once the writer ends.
            if (stopping)
                archiver.GiveUp();
        }
        facts.LastRunShown = archiver.LastRunShown();
        facts.RecoveredRunsShown = archiver.RecoveredRunsShown();
        facts.Failure = archiver.Failure();
        facts.RunOpen = archiver.Recording();
        facts.Behind = archiver.Behind();
        facts.CaughtUp = archiver.CaughtUp();
        // Subtracts the rows the step took and adds the change in rows owed. Example: 10 waiting,
        // a step of 4 and owed 0 before; a failure leaving 4 owed keeps 10, while success with 0
        // owed gives 6.
        facts.RowsWaiting =
            facts.RowsWaiting - (step ? step->Rows.size() : 0) - owedBefore + archiver.RowsOwed();
        facts.StepsWaiting -= step ? 1 : 0;
        ++facts.Version;
        // The callback runs unlocked, so it may call Facts; it gets a copy, so later changes
        // cannot race it.
        if (factsChanged) {
            const ArchiveFacts now = facts;
            lock.unlock();
            factsChanged(now);
            lock.lock();
        }
        // Only now, so that Drain returns after the step's call as well.
        stepsDone += step ? 1 : 0;
        stepDone.notify_all();
    }
}
