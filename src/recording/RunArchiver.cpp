#include "recording/RunArchiver.h"

#include "base/Exception.h"

#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

RunArchiver::RunArchiver(std::string folder, ArchiveDisk disk)
    : folder(std::move(folder)), disk(std::move(disk)) {}

template <typename Step> bool RunArchiver::Guarded(Step step) {
    try {
        step();
        return true;
    } catch (const Exception& error) {
        failure = error.Message();
    } catch (const std::bad_alloc&) {
        failure = "Out of memory";
    }
    run.reset();
    return false;
}

std::string RunArchiver::Shown(const std::string& path) const {
    const fs::path file = fs::u8path(path);
    return (file.parent_path().filename() / file.filename()).generic_u8string();
}

bool RunArchiver::StartRun(std::time_t start) {
    run.reset();
    failure.clear();
    return Guarded([&] {
        run = std::make_unique<RunArchive>(folder, start, ChartData::ChannelTitles(), disk);
        lastRunShown = Shown(run->Path());
    });
}

bool RunArchiver::RecordRows(const std::vector<TickRow>& rows) {
    if (!run)
        return true;
    return Guarded([&] { run->Append(rows); });
}

bool RunArchiver::EndRun() {
    if (!run)
        return true;
    return Guarded([&] {
        run->Finish();
        run.reset();
    });
}

bool RunArchiver::RecoverInterruptedRuns() {
    return Guarded([&] {
        recoveredShown.clear();
        for (const std::string& path : ::RecoverInterruptedRuns(folder))
            recoveredShown.push_back(Shown(path));
    });
}
