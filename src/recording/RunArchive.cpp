/*
 * Writes one recording run to a curve file while it happens, and repairs runs that a crash left.
 * The constructor picks a free name for the start second, creating the marker before the archive
 * file, and builds the header in memory. Append sends the header with the first rows, counts the
 * bytes each complete append wrote, and cuts a torn tail before writing again. Finish closes the
 * file and then drops the marker. RecoverInterruptedRuns treats any marker that no live run holds
 * as an interrupted run.
 */
#include "recording/RunArchive.h"

#include "base/Exception.h"
#include "base/LocalTime.h"
#include "base/TextFile.h"
#include "curves/CurveFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace {

const std::string MarkerSuffix = ".recording";
// Far more runs than one second can hold; a bound so that a folder that refuses every name ends.
constexpr int MostRunsPerSecond = 1000;

fs::path FsPath(const std::string& utf8) {
    return fs::u8path(utf8);
}

std::string Utf8(const fs::path& path) {
    return path.u8string();
}

bool EndsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void RemoveFile(const std::string& path) {
    std::error_code error;
    fs::remove(FsPath(path), error);
    if (error)
        throw EFileError("Cannot delete file " + path);
}

// Cuts what follows the last complete line; false when a live recording holds the file.
bool CutIncompleteLastLine(const std::string& path) {
    // The text is read before the file is opened, and the cut falls just past the last newline:
    // "a\nbc" is cut to 2 bytes, and a file with no newline at all is cut to empty.
    const std::string text = ReadWholeFile(path);
    const std::size_t lastLineEnd = text.rfind('\n');
    const std::size_t complete = lastLineEnd == std::string::npos ? 0 : lastLineEnd + 1;
    std::optional<AppendFile> file = AppendFile::OpenUnlessHeld(path);
    if (!file)
        return false;
    if (complete < text.size())
        file->Truncate(complete);
    file->Close();
    return true;
}

} // namespace

std::string RunArchiveFileName(const std::tm& localStart, int runOfTheSecond) {
    char name[64];
    // tm_year counts from 1900 and tm_mon from 0, so both are shifted to calendar numbers.
    std::snprintf(name, sizeof name, "%04d-%02d-%02d_%02d-%02d-%02d", localStart.tm_year + 1900,
                  localStart.tm_mon + 1, localStart.tm_mday, localStart.tm_hour, localStart.tm_min,
                  localStart.tm_sec);
    std::string fileName = name;
    // Run 1 keeps the bare name, while run 3 of the same second gives "..._3.Ps".
    if (runOfTheSecond > 1)
        fileName += "_" + std::to_string(runOfTheSecond);
    return fileName + ".Ps";
}

void AppendToDisk(AppendFile& file, std::string_view text) {
    file.Append(text);
}

RunArchive::RunArchive(const std::string& folder, std::time_t start, const ChartData::Titles& titles,
                       ArchiveDisk disk)
    : folder(folder), disk(std::move(disk)) {
    std::error_code error;
    fs::create_directories(FsPath(folder), error);
    if (error)
        throw EFileError("Cannot create folder " + folder);

    // The marker comes first, so that no moment has an archive file without one.
    const std::tm localStart = LocalTime(start);
    // A name whose marker or file cannot be created moves on to the next run number, and the loop
    // stops at the first pair created.
    for (int run = 1; run <= MostRunsPerSecond && !file; ++run) {
        const std::string candidate = Utf8(FsPath(folder) / FsPath(RunArchiveFileName(localStart, run)));
        marker = AppendFile::Create(candidate + MarkerSuffix);
        if (!marker)
            continue;
        file = AppendFile::Create(candidate);
        // The marker just made is closed and deleted, so no marker stands without its archive
        // file.
        if (!file) {
            marker->Close();
            marker.reset();
            RemoveFile(candidate + MarkerSuffix);
            continue;
        }
        path = candidate;
    }
    if (!file)
        throw EFileError("Cannot create file " +
                         Utf8(FsPath(folder) / FsPath(RunArchiveFileName(localStart))));
    SyncFolder(folder);
    AppendCurveHeader(header, titles);
}

RunArchive::~RunArchive() = default;

void RunArchive::Append(const std::vector<TickRow>& rows) {
    if (!file)
        return;
    // While written is 0 the header goes into this call's text, so a first append that fails sends
    // the header again on the next call.
    std::string text = written == 0 ? header : std::string();
    for (const TickRow& row : rows)
        AppendCurveRow(text, row);
    // What a failed append left of its text goes: the text is written again whole.
    if (torn) {
        file->Truncate(written);
        torn = false;
    }
    if (text.empty())
        return;
    // torn is set before the disk call and cleared only after it returns, so a throw from disk
    // leaves torn set and written unchanged for the next call's cut.
    torn = true;
    disk(*file, text);
    torn = false;
    written += text.size();
}

// Each part is done once, so that a call after a failure goes on where the last one failed.
void RunArchive::Finish() {
    if (file) {
        // An empty Append writes the header when nothing was written and cuts a torn tail; a throw
        // here leaves file set, so a retry does this again.
        Append({});
        file->Close();
        file.reset();
    }
    if (marker) {
        marker->Close();
        RemoveFile(path + MarkerSuffix);
        marker.reset();
    }
    SyncFolder(folder);
}

std::vector<std::string> RecoverInterruptedRuns(const std::string& folder) {
    std::vector<std::string> markers;
    std::error_code error;
    for (fs::directory_iterator entry(FsPath(folder), error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = Utf8(entry->path());
        // Only markers of .Ps files count, and sorting them gives the result its name order.
        if (EndsWith(name, ".Ps" + MarkerSuffix))
            markers.push_back(name);
    }
    std::sort(markers.begin(), markers.end());

    std::vector<std::string> recovered;
    for (const std::string& markerPath : markers) {
        std::optional<AppendFile> marker = AppendFile::OpenUnlessHeld(markerPath);
        if (!marker)
            continue; // a run that is recording now
        const std::string archivePath = markerPath.substr(0, markerPath.size() - MarkerSuffix.size());
        // When the archive file is not there, the marker is removed and no path is reported; when
        // the file is held, the marker stays.
        if (fs::exists(FsPath(archivePath), error)) {
            if (!CutIncompleteLastLine(archivePath))
                continue;
            recovered.push_back(archivePath);
        }
        marker->Close();
        RemoveFile(markerPath);
    }
    if (!markers.empty())
        SyncFolder(folder);
    return recovered;
}
