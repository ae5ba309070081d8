#include "recording/ArchiveWriter.h"

#include <utility>

ArchiveWriter::ArchiveWriter(std::string folder, FactsChanged factsChanged, ArchiveDisk disk)
    : archiver(std::move(folder), std::move(disk)), factsChanged(std::move(factsChanged)),
      writer([this] { WriteSteps(); }) {}

ArchiveWriter::~ArchiveWriter() {
    {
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
    const std::uint64_t posted = stepsQueued;
    stepDone.wait(lock, [&] { return stepsDone >= posted; });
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

void ArchiveWriter::WriteSteps() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        stepQueued.wait(lock, [&] { return stopping || !steps.empty(); });
        if (steps.empty())
            return;
        const Step step = std::move(steps.front());
        steps.pop_front();
        lock.unlock();

        const bool done = Do(step);

        lock.lock();
        facts.LastRunShown = archiver.LastRunShown();
        facts.RecoveredRunsShown = archiver.RecoveredRunsShown();
        facts.Failure = archiver.Failure();
        facts.FailureCount += done ? 0 : 1;
        facts.RunOpen = archiver.Recording();
        facts.RowsWaiting -= step.Rows.size();
        --facts.StepsWaiting;
        ++facts.Version;
        if (factsChanged) {
            const ArchiveFacts now = facts;
            lock.unlock();
            factsChanged(now);
            lock.lock();
        }
        // Only now, so that Drain returns after the step's call as well.
        ++stepsDone;
        stepDone.notify_all();
    }
}
