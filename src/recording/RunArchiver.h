#pragma once

#include "recording/RunArchive.h"
#include "recording/TickRow.h"

#include <ctime>
#include <memory>
#include <string>
#include <vector>

// The run archive of one folder as the recording uses it: starts a run's file, adds the
// ticks' rows, ends the run, and repairs the runs a crash interrupted. A failure never stops
// the recording: it ends the run's archiving (the file keeps what was written and counts as
// interrupted), the call returns false and Failure() says why.
class RunArchiver {
public:
    explicit RunArchiver(std::string folder, ArchiveDisk disk = AppendToDisk);

    // Starts the run's file, headed by the chart's channel titles. The previous run should be
    // ended first (EndRun); one still open here is left as interrupted.
    bool StartRun(std::time_t start);
    // Appends the rows in one append; nothing without an open run.
    bool RecordRows(const std::vector<TickRow>& rows);
    // Ends the run, if one is open.
    bool EndRun();
    // Repairs and ends the interrupted runs of the folder (RecoverInterruptedRuns).
    bool RecoverInterruptedRuns();

    bool Recording() const { return run != nullptr; }
    // The last run's file, as "<folder name>/<file name>"; empty before the first run.
    const std::string& LastRunShown() const { return lastRunShown; }
    // The runs repaired at start, shown the same way.
    const std::vector<std::string>& RecoveredRunsShown() const { return recoveredShown; }
    // Why the last run's archiving ended early; empty when it did not.
    const std::string& Failure() const { return failure; }

private:
    // Runs step; a failure drops the run and is kept.
    template <typename Step> bool Guarded(Step step);
    std::string Shown(const std::string& path) const;

    std::string folder;
    ArchiveDisk disk;
    std::unique_ptr<RunArchive> run;
    std::string lastRunShown;
    std::vector<std::string> recoveredShown;
    std::string failure;
};
