#pragma once

#include "catalogue/CatalogueEntry.h"
#include "catalogue/CatalogueFilter.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The columns a run list sorts by.
enum class CatalogueColumn {
    Start,
    Duration,
    Profile,
    Board,
    Operator,
    Job,
    Peak1,
    Peak2,
    TimeAboveLiquidus1,
    TimeAboveLiquidus2,
    Verdict,
    WindowIndex,
    File,
    Station
};

// A filtered, sorted view of the catalogue, as a table model pages through it.
struct CatalogueQuery {
    CatalogueFilter Filter;
    CatalogueColumn SortColumn = CatalogueColumn::Start;
    bool Descending = true;
};

// One value of a trend: the run's start and its figure.
struct TrendValue {
    std::string Start;
    std::string Path;
    double Value = 0;
};

// How an opening treats a damaged file. Repair checks the file and moves a damaged one aside: the
// worker opens so at start, before any reader. Trust only opens (creating the schema when the file is
// new): the window's reading connection, opened once the worker's first refresh has ended.
enum class CatalogueOpening { Repair, Trust };

// The run catalogue's SQLite database ("catalogue.sqlite" in the run archive folder), through one
// named Qt SQL connection of the thread that makes the object: each thread that touches the catalogue
// makes its own RunCatalogue (a QCoreApplication must exist, for the driver). Opening creates the file
// and its schema, or upgrades an older one. With Repair, a file that is no catalogue or fails SQLite's
// check is moved aside to "<file>.bad" (then ".bad.1", ...; its WAL file with it) and a fresh one is
// made, to be filled from the run files again; a catalogue of a newer program is refused, never moved.
// Writes wait for another process's writes (busy timeout) rather than fail. Failures raise EFileError
// naming the database file and what SQLite said.
class RunCatalogue {
public:
    explicit RunCatalogue(const std::string& databaseFile,
                          CatalogueOpening opening = CatalogueOpening::Repair);
    RunCatalogue(const RunCatalogue&) = delete;
    RunCatalogue& operator=(const RunCatalogue&) = delete;
    ~RunCatalogue();

    const std::string& DatabaseFile() const { return databaseFile; }
    // The file the broken database was moved to when this opening found one; empty otherwise.
    const std::string& MovedAside() const { return movedAside; }

    // Runs work in one write transaction, which no other connection (of this process or another) can
    // hold meanwhile: what work reads from the files and writes into the catalogue is not interleaved
    // with another writer's. Writes inside it join its transaction. Rolled back when work raises.
    void WithWriteLock(const std::function<void()>& work);

    // Runs fill with the table's secondary indexes dropped, then makes them again: for a first
    // catalogue, whose rows cost several times as much to write with a dozen indexes to keep in order
    // as without them. The indexes are made again when fill raises; a process killed in between leaves
    // them missing, and the next Repair opening makes them.
    void FillWithoutIndexes(const std::function<void()>& fill);

    // Adds the entry, or replaces the one of the same path, in one transaction.
    void Upsert(const CatalogueEntry& entry);
    // Replaces the entries and removes those of the given paths, all in one transaction.
    void Apply(const std::vector<CatalogueEntry>& entries, const std::vector<std::string>& removedPaths);
    // The entry of that run file, when catalogued.
    std::optional<CatalogueEntry> Entry(const std::string& path);
    // Every catalogued path with the stamps of its run and info files, for a refresh.
    struct Stamps {
        std::string Path;
        FileStamp Run;
        FileStamp Info;
    };
    std::vector<Stamps> AllStamps();

    // The runs that pass the filter. An unreadable run is a row too (with its Error): it passes a filter
    // that asks for no verdict. A Since or Until that is no calendar day raises Exception, as does a
    // trend of a figure IsTrendFigure does not know.
    int Count(const CatalogueFilter& filter);
    // One page of the query's rows: at most limit entries from offset on. Texts sort by their bytes
    // (UTF-8), an empty figure before every number; rows of equal value by path.
    std::vector<CatalogueEntry> Page(const CatalogueQuery& query, int offset, int limit);
    // The filtered runs whose line (1 based) has the figure ("peak_c", "window_index", ...), in start order.
    std::vector<TrendValue> Trend(const CatalogueFilter& filter, const std::string& figure, int line);
    // The run files that could not be read, each with its error.
    std::vector<CatalogueEntry> Unreadable();

    // A number that changes whenever another connection (this process's worker or another process)
    // has committed a change since the last call (SQLite's data_version): the list polls it.
    std::int64_t DataVersion();

    // The analysis thresholds the entries were made with, as text; empty for a fresh catalogue.
    std::string StoredThresholds();
    // Stores other thresholds and marks every entry as changed, in one transaction: a refresh that is
    // killed part of the way still analyses the rest again at the next start.
    void ReplaceThresholds(const std::string& text);

private:
    void Open(CatalogueOpening opening);
    int Version();
    void Upgrade();
    void CreateIndexes();
    void RollBack();
    void Close();
    void MoveAside();

    std::string databaseFile;
    std::string movedAside;
    QString connectionName;
    bool writing = false; // inside WithWriteLock
};
