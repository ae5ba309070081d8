#pragma once

#include "base/AppendFile.h"

#include <ctime>
#include <optional>
#include <string>
#include <vector>

class ChartData;

// One recording written to the archive while it happens: a curve file in the paired layout
// that gains the chart's rows tick by tick, each append on disk before the next tick. At
// every moment the file is a valid curve file, apart from at most one incomplete last line
// after a crash. A marker beside it ("<file>.recording"), held while the run records and
// removed at its clean end, tells an interrupted run at the next start.
class RunArchive {
public:
    // Starts the run's file in folder (created when missing), named after the local start
    // time (RunArchiveFileName), holding the chart's header line. Raises EFileError.
    RunArchive(const std::string& folder, std::time_t start, const ChartData& chart);
    RunArchive(const RunArchive&) = delete;
    RunArchive& operator=(const RunArchive&) = delete;
    // Without Finish the marker stays: the run counts as interrupted.
    ~RunArchive();

    const std::string& Path() const { return path; }

    // Appends the rows that every channel has completed since the last append.
    void Append(const ChartData& chart);
    // Appends the rows still missing, so that the file is what SaveCurveFile writes for the
    // chart, and ends the run (the marker goes). Nothing more can be appended after it.
    void Finish(const ChartData& chart);

private:
    void AppendRows(const ChartData& chart, int rows);

    std::string folder;
    std::string path;
    std::optional<AppendFile> file;
    std::optional<AppendFile> marker;
    int rowsWritten = 0;
};

// "YYYY-MM-DD_HH-MM-SS.Ps"; for the second and later runs of the same second, "_2", "_3"...
// before the extension.
std::string RunArchiveFileName(const std::tm& localStart, int runOfTheSecond = 1);

// Finds the runs in folder that a crash, a kill or a power cut interrupted (their marker is
// there but no live recording holds it), cuts an incomplete last line from each file, ends
// them and returns their paths, in name order. Raises EFileError naming a file it cannot repair.
std::vector<std::string> RecoverInterruptedRuns(const std::string& folder);
