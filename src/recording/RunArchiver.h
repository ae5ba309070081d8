#pragma once

#include "recording/RunArchive.h"
#include "recording/TickRow.h"

#include <cstddef>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The run archive of one folder as the recording uses it: starts a run's file, adds the
// ticks' rows, ends the run, and repairs the runs a crash interrupted. A failure never stops
// the recording, nor loses a row: the call returns false, Failure() says why, and the run
// owes what it could not write (its file, its header, its rows, its end), kept in memory
// until CatchUp writes it. Every later call writes what is owed first.
class RunArchiver {
public:
    explicit RunArchiver(std::string folder, ArchiveDisk disk = AppendToDisk);

    // Starts the run's file, headed by the chart's channel titles. The previous run should be
    // ended first (EndRun); one still open here, or still owing, is left as interrupted.
    bool StartRun(std::time_t start);
    // Appends the rows, after any owed, in one append; nothing without an open run.
    bool RecordRows(const std::vector<TickRow>& rows);
    // Ends the run, if one is open, once all it owes is written.
    bool EndRun();
    // Writes what the run owes; true when it owes nothing now.
    bool CatchUp();
    // Drops what the run owes: its file keeps what was written and counts as interrupted.
    void GiveUp();
    // Repairs and ends the interrupted runs of the folder (RecoverInterruptedRuns).
    bool RecoverInterruptedRuns();

    // A run is open: started and not ended, whether its file is written or still owed.
    bool Recording() const { return (run || unstarted) && !endOwed; }
    // The run owes something that failed to be written.
    bool Behind() const { return behind; }
    // The rows kept in memory until the disk takes them.
    std::size_t RowsOwed() const { return rowsOwed.size(); }
    // The run fell behind and has written everything since.
    bool CaughtUp() const { return caughtUp; }
    // The last run's file, as "<folder name>/<file name>"; empty before the first run.
    const std::string& LastRunShown() const { return lastRunShown; }
    // The runs repaired at start, shown the same way.
    const std::vector<std::string>& RecoveredRunsShown() const { return recoveredShown; }
    // Why the last call failed: it stands while the run owes what it could not write, and after
    // a failed repair; empty when nothing failed or the run has caught up since.
    const std::string& Failure() const { return failure; }

private:
    // Runs step; a failure is kept, and what the run owes stays owed.
    template <typename Step> bool Guarded(Step step);
    std::string Shown(const std::string& path) const;

    std::string folder;
    ArchiveDisk disk;
    std::unique_ptr<RunArchive> run;
    // The start of a run whose file could not be created yet.
    std::optional<std::time_t> unstarted;
    std::vector<TickRow> rowsOwed;
    bool endOwed = false;
    // The last try to write what the run owes failed.
    bool behind = false;
    bool caughtUp = false;
    std::string lastRunShown;
    std::vector<std::string> recoveredShown;
    std::string failure;
};
