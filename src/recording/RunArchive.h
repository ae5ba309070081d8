#pragma once

#include "base/AppendFile.h"
#include "curves/ChartData.h"
#include "recording/TickRow.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the run's text reaches its file: appended, and on disk when the call returns. Raises
// EFileError. The real disk is AppendToDisk; a test or a benchmark puts a slow or failing
// one in its place.
using ArchiveDisk = std::function<void(AppendFile& file, std::string_view text)>;
void AppendToDisk(AppendFile& file, std::string_view text);

// One recording written to the archive while it happens: a curve file in the paired layout
// that gains the ticks' rows as they come, each append on disk when it returns. At every
// moment the file is a valid curve file, apart from an incomplete tail that a failed append
// or a crash left, and it is what SaveCurveFile writes for a chart holding the rows written.
// A marker beside it ("<file>.recording"), held while the run records and removed at its
// clean end, tells an interrupted run at the next start. A failed call can be made again:
// it goes on where the last one failed.
class RunArchive {
public:
    // Creates the run's file in folder (created when missing), named after the local start
    // time (RunArchiveFileName); its header line of the channels' titles goes with the first
    // Append. Raises EFileError.
    RunArchive(const std::string& folder, std::time_t start, const ChartData::Titles& titles,
               ArchiveDisk disk = AppendToDisk);
    RunArchive(const RunArchive&) = delete;
    RunArchive& operator=(const RunArchive&) = delete;
    // Without Finish the marker stays: the run counts as interrupted.
    ~RunArchive();

    const std::string& Path() const { return path; }

    // Appends the rows' lines in one append, after the header when it is not written yet (with
    // no rows, the header alone). What a failed append left of its text is cut first. Raises
    // EFileError; the rows are then not written.
    void Append(const std::vector<TickRow>& rows);
    // Ends the run (the marker goes), with its header if nothing was appended. Nothing more
    // can be appended after it. Raises EFileError.
    void Finish();

private:
    std::string folder;
    ArchiveDisk disk;
    std::string header;
    std::string path;
    // The bytes that complete appends put in the file: the header first.
    std::uint64_t written = 0;
    // An append failed: the file may hold part of its text after the bytes written.
    bool torn = false;
    std::optional<AppendFile> file;
    std::optional<AppendFile> marker;
};

// "YYYY-MM-DD_HH-MM-SS.Ps"; for the second and later runs of the same second, "_2", "_3"...
// before the extension.
std::string RunArchiveFileName(const std::tm& localStart, int runOfTheSecond = 1);

// Finds the runs in folder that a crash, a kill or a power cut interrupted (their marker is
// there but no live recording holds it), cuts an incomplete last line from each file, ends
// them and returns their paths, in name order. Raises EFileError naming a file it cannot repair.
std::vector<std::string> RecoverInterruptedRuns(const std::string& folder);
