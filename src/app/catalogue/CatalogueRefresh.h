#pragma once

#include "analysis/LineAnalysis.h"
#include "catalogue/RunInfo.h"

#include <functional>

#include <string>
#include <vector>

class RunCatalogue;

// Where the catalogue's runs are and how they are analysed.
struct CatalogueSources {
    std::string RunsFolder;                // the run archive; its "catalogue.sqlite" is the database
    std::vector<std::string> ExtraFolders; // the folders the user added
    std::string NormFolder;                // where the runs' norm files are
    AnalysisThresholds Thresholds;         // the settings file's, before a run's norm
};

// What the catalogue's database file is for these sources: "<runs folder>/catalogue.sqlite".
std::string CatalogueDatabaseFile(const CatalogueSources& sources);
// The sources of the program's files: the run archive, the settings file's added folders, its norm
// folder and its analysis thresholds.
CatalogueSources CatalogueSourcesOf(const std::string& runsFolder, const std::string& settingsFile);

struct RefreshReport {
    int Analysed = 0; // new or changed run files read and analysed
    int Removed = 0;  // entries of files that are gone
    int Unchanged = 0;
    std::vector<std::string> FolderErrors; // folders that could not be listed, with the reason
    // Where a damaged database was moved before the catalogue was made again; empty otherwise.
    std::string MovedAside;
};

// Brings the catalogue up to date with the folders' "*.Ps" files: a file that is new, or whose size or
// time or whose info file's changed (all of them, when the thresholds changed), is read and analysed
// again, and the entries of vanished files go. A run still being recorded (its
// ".recording" marker) is left as it is. A folder that cannot be listed keeps its entries.
RefreshReport RefreshCatalogue(RunCatalogue& catalogue, const CatalogueSources& sources);

// Catalogues one run file now (a run that ended, a file tagged): reads it with its info and upserts it.
// Returns false, and leaves the catalogue as it is, for a file outside the catalogue's folders (the
// next refresh would drop it again).
bool CatalogueOneRun(RunCatalogue& catalogue, const CatalogueSources& sources, const std::string& runFile);

// Changes a run's info under the catalogue's write lock, so that processes changing the same run one
// after another each start from the last one's info and none is lost: reads the info file, writes
// change(stored info) beside the run (atomically), then catalogues the run as CatalogueOneRun does.
// Raises EFileError naming the info file or the database.
void ChangeRunInfo(RunCatalogue& catalogue, const CatalogueSources& sources, const std::string& runFile,
                   const std::function<RunInfo(const RunInfo& stored)>& change);

// The info of a run that has just ended: the window's, except where the stored info (a script's tag
// made while the run recorded) has an operator, board, job or note already, which is kept.
RunInfo EndedRunInfo(const RunInfo& stored, const RunInfo& window);
