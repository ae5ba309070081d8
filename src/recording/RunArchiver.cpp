#include "recording/RunArchiver.h"

#include "base/Exception.h"

#include <filesystem>

namespace fs = std::filesystem;

RunArchiver::RunArchiver(std::string folder) : folder(std::move(folder)) {}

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

bool RunArchiver::StartRun(const ChartData& chart, std::time_t start) {
    run.reset();
    failure.clear();
    return Guarded([&] {
        run = std::make_unique<RunArchive>(folder, start, chart);
        lastRunShown = Shown(run->Path());
    });
}

bool RunArchiver::RecordTick(const ChartData& chart, bool stillRecording) {
    if (!run)
        return true;
    if (!stillRecording)
        return EndRun(chart);
    return Guarded([&] { run->Append(chart); });
}

bool RunArchiver::EndRun(const ChartData& chart) {
    if (!run)
        return true;
    return Guarded([&] {
        run->Finish(chart);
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
