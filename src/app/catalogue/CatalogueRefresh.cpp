#include "app/catalogue/CatalogueRefresh.h"

#include "analysis/AnalysisSettings.h"
#include "analysis/NormLibrary.h"
#include "app/catalogue/RunCatalogue.h"
#include "base/IniFile.h"
#include "base/Utf8Path.h"
#include "catalogue/CatalogueEntry.h"
#include "catalogue/CatalogueFolders.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <set>
#include <thread>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

const char RunSuffix[] = ".Ps";
const char RecordingSuffix[] = ".recording";
// Files read and analysed in one round, on every core.
constexpr std::size_t BatchSize = 200;
// Entries are written once the unwritten ones reach half the catalogue's size, from a round up to
// MaxWrite: a transaction rewrites every index page it touches, and these grow with the catalogue,
// so that a write each round would make a first catalogue's cost grow with the square of its files.
// Other writers wait for one write (never for the reading); a killed refresh loses only the entries
// not yet written, and the next start analyses their files again.
constexpr std::size_t MaxWrite = 20000;
// Beyond a few threads the disk, not the cores, is what a catalogue waits for.
constexpr std::size_t MaxThreads = 4;

std::string NumberText(double value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

std::string ThresholdsText(const AnalysisThresholds& thresholds) {
    return NumberText(thresholds.Liquidus) + " " + NumberText(thresholds.SoakLow) + " " +
           NumberText(thresholds.SoakHigh) + " " + NumberText(thresholds.SlopeWindow);
}

// One spelling for each folder, so that a run's path is the same whoever names its folder.
fs::path FolderPath(const std::string& folder) {
    std::error_code error;
    fs::path path = fs::absolute(Utf8Path(folder), error).lexically_normal();
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path())
        path = path.parent_path();
    return path;
}

// Reads and analyses the files on every core (each file is plain work of its own), in their order.
std::vector<CatalogueEntry> CatalogueFiles(const std::vector<std::string>& paths,
                                           const CatalogueSources& sources) {
    std::vector<CatalogueEntry> entries(paths.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t index = next++; index < paths.size(); index = next++)
            entries[index] = CatalogueRunFile(paths[index], sources.Thresholds, sources.NormFolder);
    };
    const std::size_t helpers =
        std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), MaxThreads) - 1;
    std::vector<std::thread> threads;
    for (std::size_t count = 0; count < std::min(helpers, paths.size()); ++count)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    return entries;
}

// Writes the entries whose files are still as they were read, under the write lock: a file changed
// since (a tag from another process) has been or will be catalogued by whoever changed it, and the
// entry read before must not overwrite that.
void ApplyUnchanged(RunCatalogue& catalogue, std::vector<CatalogueEntry> entries,
                    const std::vector<std::string>& removed) {
    catalogue.WithWriteLock([&] {
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [](const CatalogueEntry& entry) {
                                         return StampOfFile(entry.Path) != entry.RunStamp ||
                                                StampOfFile(RunInfoPath(entry.Path)) != entry.InfoStamp;
                                     }),
                      entries.end());
        catalogue.Apply(entries, removed);
    });
}

bool IsRunFileName(const std::string& name) {
    const std::size_t length = sizeof RunSuffix - 1;
    return name.size() > length && name.compare(name.size() - length, length, RunSuffix) == 0;
}

// Analyses the folders' new and changed run files and writes them, and removes the entries of the
// known files that are gone.
void CatalogueFolders(RunCatalogue& catalogue, const CatalogueSources& sources,
                      const std::unordered_map<std::string, RunCatalogue::Stamps>& known,
                      RefreshReport& report) {
    std::vector<std::string> folders{sources.RunsFolder};
    folders.insert(folders.end(), sources.ExtraFolders.begin(), sources.ExtraFolders.end());
    std::set<std::string> seen;
    std::set<std::string> unlisted; // folders whose entries stay, as they could not be looked at
    std::vector<std::string> batch; // the files to analyse next
    std::vector<CatalogueEntry> unwritten;
    std::size_t catalogued = known.size(); // about: a changed file's entry is counted again
    for (const std::string& folderName : folders) {
        const fs::path folder = FolderPath(folderName);
        std::error_code error;
        std::vector<std::string> names;
        for (fs::directory_iterator file(folder, error), end; !error && file != end; file.increment(error)) {
            const std::string name = file->path().filename().u8string();
            if (IsRunFileName(name))
                names.push_back(name);
        }
        if (error) {
            if (fs::exists(folder) || folderName != sources.RunsFolder)
                report.FolderErrors.push_back(folder.u8string() + ": " + error.message());
            unlisted.insert(folder.u8string());
            continue;
        }
        for (const std::string& name : names) {
            const std::string path = (folder / Utf8Path(name)).u8string();
            if (!seen.insert(path).second)
                continue;
            if (fs::exists(Utf8Path(path + RecordingSuffix), error))
                continue;
            const auto entry = known.find(path);
            const bool same = entry != known.end() && entry->second.Run == StampOfFile(path) &&
                              entry->second.Info == StampOfFile(RunInfoPath(path));
            if (same) {
                ++report.Unchanged;
                continue;
            }
            batch.push_back(path);
            ++report.Analysed;
            if (batch.size() == BatchSize) {
                std::vector<CatalogueEntry> entries = CatalogueFiles(batch, sources);
                batch.clear();
                std::move(entries.begin(), entries.end(), std::back_inserter(unwritten));
                if (unwritten.size() >= std::clamp(catalogued / 2, BatchSize, MaxWrite)) {
                    catalogued += unwritten.size();
                    ApplyUnchanged(catalogue, std::move(unwritten), {});
                    unwritten.clear();
                }
            }
        }
    }
    std::vector<std::string> removed;
    for (const auto& [path, stamps] : known) {
        const std::string folder = Utf8Path(path).parent_path().u8string();
        if (seen.count(path) == 0 && unlisted.count(folder) == 0 &&
            !fs::exists(Utf8Path(path + RecordingSuffix)))
            removed.push_back(path);
    }
    report.Removed = static_cast<int>(removed.size());
    std::vector<CatalogueEntry> entries = CatalogueFiles(batch, sources);
    std::move(entries.begin(), entries.end(), std::back_inserter(unwritten));
    ApplyUnchanged(catalogue, std::move(unwritten), removed);
}

} // namespace

std::string CatalogueDatabaseFile(const CatalogueSources& sources) {
    return (FolderPath(sources.RunsFolder) / "catalogue.sqlite").u8string();
}

CatalogueSources CatalogueSourcesOf(const std::string& runsFolder, const std::string& settingsFile) {
    const IniFile settings(settingsFile);
    return {runsFolder, ReadCatalogueFolders(settings), NormFolderOf(settingsFile),
            ReadAnalysisThresholds(settings)};
}

RefreshReport RefreshCatalogue(RunCatalogue& catalogue, const CatalogueSources& sources) {
    RefreshReport report;
    const std::string thresholds = ThresholdsText(sources.Thresholds);
    if (catalogue.StoredThresholds() != thresholds)
        catalogue.ReplaceThresholds(thresholds);
    std::unordered_map<std::string, RunCatalogue::Stamps> known; // read after the thresholds' change
    for (RunCatalogue::Stamps& stamps : catalogue.AllStamps())
        known.emplace(stamps.Path, std::move(stamps));
    // A first catalogue (an empty table): every row is new, and the indexes are cheaper made once at
    // the end than kept in order row by row.
    if (known.empty())
        catalogue.FillWithoutIndexes([&] { CatalogueFolders(catalogue, sources, known, report); });
    else
        CatalogueFolders(catalogue, sources, known, report);
    return report;
}

bool CatalogueOneRun(RunCatalogue& catalogue, const CatalogueSources& sources, const std::string& runFile) {
    const fs::path path = FolderPath(runFile);
    bool inFolders = FolderPath(sources.RunsFolder) == path.parent_path();
    for (const std::string& folder : sources.ExtraFolders)
        inFolders = inFolders || FolderPath(folder) == path.parent_path();
    if (!inFolders || !IsRunFileName(path.filename().u8string()))
        return false;
    catalogue.Upsert(CatalogueRunFile(path.u8string(), sources.Thresholds, sources.NormFolder));
    return true;
}

void ChangeRunInfo(RunCatalogue& catalogue, const CatalogueSources& sources, const std::string& runFile,
                   const std::function<RunInfo(const RunInfo& stored)>& change) {
    catalogue.WithWriteLock([&] {
        WriteRunInfo(runFile, change(ReadRunInfo(runFile)));
        CatalogueOneRun(catalogue, sources, runFile);
    });
}

RunInfo EndedRunInfo(const RunInfo& stored, const RunInfo& window) {
    RunInfo info = window;
    for (std::string RunInfo::*field : {&RunInfo::Operator, &RunInfo::Board, &RunInfo::Job, &RunInfo::Note})
        if (!(stored.*field).empty())
            info.*field = stored.*field;
    return info;
}
