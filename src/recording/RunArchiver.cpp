/*
 * Keeps a run's archive going through disk failures. Each call adds to what the run owes (its
 * file, rows and end), and CatchUp pays the debts in that order, clearing each one only after its
 * step succeeds, so a failure leaves the rest for the next call.
 */
#include "recording/RunArchiver.h"

#include "base/Exception.h"

#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

RunArchiver::RunArchiver(std::string folder, ArchiveDisk disk)
    : folder(std::move(folder)), disk(std::move(disk)) {}

// Only Exception and bad_alloc are caught and kept as the failure text; any other exception
// propagates.
template <typename Step> bool RunArchiver::Guarded(Step step) {
    try {
        step();
        return true;
    } catch (const Exception& error) {
        failure = error.Message();
    } catch (const std::bad_alloc&) {
        failure = "Out of memory";
    }
    return false;
}

std::string RunArchiver::Shown(const std::string& path) const {
    const fs::path file = fs::u8path(path);
    // A path such as "/data/runs/a.Ps" shows as "runs/a.Ps".
    return (file.parent_path().filename() / file.filename()).generic_u8string();
}

bool RunArchiver::StartRun(std::time_t start) {
    // A run still open or owing is dropped without Finish, so its marker stays and it counts as
    // interrupted.
    GiveUp();
    failure.clear();
    caughtUp = false;
    unstarted = start;
    return CatchUp();
}

bool RunArchiver::RecordRows(const std::vector<TickRow>& rows) {
    if (!Recording())
        return true;
    rowsOwed.insert(rowsOwed.end(), rows.begin(), rows.end());
    return CatchUp();
}

bool RunArchiver::EndRun() {
    if (!run && !unstarted)
        return true;
    endOwed = true;
    return CatchUp();
}

bool RunArchiver::CatchUp() {
    if (!run && !unstarted)
        return true;
    const bool wasBehind = behind;
    behind = !Guarded([&] {
        if (unstarted) {
            run = std::make_unique<RunArchive>(folder, *unstarted, ChartData::ChannelTitles(), disk);
            lastRunShown = Shown(run->Path());
            unstarted.reset();
        }
        run->Append(rowsOwed);
        rowsOwed.clear();
        if (endOwed) {
            run->Finish();
            run.reset();
            endOwed = false;
        }
    });
    // caughtUp is set only on the call where a failed try turns into a success.
    if (wasBehind && !behind) {
        caughtUp = true;
        failure.clear();
    }
    return !behind;
}

void RunArchiver::GiveUp() {
    run.reset();
    unstarted.reset();
    rowsOwed.clear();
    endOwed = false;
    behind = false;
}

bool RunArchiver::RecoverInterruptedRuns() {
    return Guarded([&] {
        recoveredShown.clear();
        for (const std::string& path : ::RecoverInterruptedRuns(folder))
            recoveredShown.push_back(Shown(path));
    });
}
