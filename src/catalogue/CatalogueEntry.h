#pragma once

#include "analysis/LineAnalysis.h"
#include "analysis/ProcessWindow.h"
#include "catalogue/RunInfo.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ChartData;

// What tells a file that changed since it was catalogued: its size and modification time (an opaque
// count of the file system's clock). Both zero for a file that is not there.
struct FileStamp {
    std::int64_t Size = 0;
    std::int64_t Modified = 0;

    bool operator==(const FileStamp& other) const { return Size == other.Size && Modified == other.Modified; }
    bool operator!=(const FileStamp& other) const { return !(*this == other); }
};

// The stamp of the file at path; an empty stamp when it is not there.
FileStamp StampOfFile(const std::string& path);

// One line of a catalogued run: its figures as "--analyze" gives them and, where a norm applies, its
// verdict and window index.
struct CatalogueLine {
    std::string Name;
    int Points = 0; // the points the file holds for the line, null points included
    LineAnalysis Figures;
    std::optional<Verdict> LineVerdict;
    std::optional<double> WindowIndex;
};

// One run of the catalogue, in plain data: what the run list shows, what filters and trends read.
struct CatalogueEntry {
    std::string Path;     // the run file's full path, the entry's key
    std::string FileName; // its name without the folder
    // The local start time, "YYYY-MM-DDTHH:MM:SS": from the name of a run archive file, else the
    // file's modification time.
    std::string Start;
    double DurationSeconds = 0;    // from the first to the last point of any line
    AnalysisThresholds Thresholds; // in force for the figures
    std::vector<CatalogueLine> Lines;
    // Where a norm applies: the overall verdict and window index.
    std::optional<Verdict> OverallVerdict;
    std::optional<double> WindowIndex;
    RunInfo Info;
    // Why the run file or its info file could not be read; empty when both were. A run file that
    // cannot be read leaves the entry without lines.
    std::string Error;
    // The reason the run's norm could not be read (then no verdict); empty otherwise.
    std::string NormError;
    FileStamp RunStamp;
    FileStamp InfoStamp;
};

// "YYYY-MM-DDTHH:MM:SS" of a run archive file's name ("2026-12-13_17-25-00.Ps", "..._2.Ps"), without
// its folder; empty for any other name.
std::string StartOfArchiveName(const std::string& fileName);

// The entry of a run whose curves have been read: plain in, plain out. The start comes from the name
// or, for other names, from modifiedLocal ("YYYY-MM-DDTHH:MM:SS"). With a norm, the lines and the run
// are judged against it; thresholds are those in force (the norm's already applied).
CatalogueEntry BuildCatalogueEntry(const std::string& path, const ChartData& chart,
                                   const AnalysisThresholds& thresholds, const ProcessNorm* norm,
                                   const RunInfo& info, const std::string& modifiedLocal);

// Reads and analyses the run file at path with its info: the thresholds are the base ones with the
// info's norm (a file name in normFolder) applied. Never raises for the run: a file that cannot be
// read gives an entry with its Error (and its info, when that reads); a norm that cannot be read
// gives NormError and no verdict.
CatalogueEntry CatalogueRunFile(const std::string& path, const AnalysisThresholds& baseThresholds,
                                const std::string& normFolder);

// The file's modification time as local "YYYY-MM-DDTHH:MM:SS"; empty when it is not there.
std::string LocalModificationTime(const std::string& path);
