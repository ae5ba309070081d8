#pragma once

#include "app/catalogue/RunCatalogue.h"
#include "catalogue/CatalogueFilter.h"

#include <string>
#include <vector>

class QSqlDatabase;

// Which runs of the plant a list or a trend takes: the local catalogue's filter, and a station
// (its name exactly; empty for every station).
struct PlantFilter {
    CatalogueFilter Runs;
    std::string Station;
};

// The runs in time order as --runs prints them: {"runs": [...]} with --json, else a line a run behind
// its station's name. The server filters; only the matching runs' texts travel. Raises PlantError.
std::string PlantRunsJson(QSqlDatabase& database, const PlantFilter& filter);
std::string PlantRunsText(QSqlDatabase& database, const PlantFilter& filter);

// The figure's values of the filtered runs on a line (1 or 2), in time order, where the run has it.
std::vector<double> PlantTrendValues(QSqlDatabase& database, const PlantFilter& filter,
                                     const std::string& figure, int line);

// The Runs page's list, read a page at a time: the count of the filtered runs, and the runs from
// offset on in the query's order. The entries have no path (a run of another station has none here);
// their station is in Info.Station.
int PlantRunCount(QSqlDatabase& database, const PlantFilter& filter);
std::vector<CatalogueEntry> PlantRunPage(QSqlDatabase& database, const PlantFilter& filter,
                                         CatalogueColumn sortColumn, bool descending, int offset, int limit);
// The trend's values with each run's start; the path is left empty.
std::vector<TrendValue> PlantTrendRuns(QSqlDatabase& database, const PlantFilter& filter,
                                       const std::string& figure, int line);
// The names of the stations that sent runs, in order.
std::vector<std::string> PlantStations(QSqlDatabase& database);

// The run file's bytes as the station sent them. Raises PlantError when there is no such run.
std::string PlantRunFileBytes(QSqlDatabase& database, const std::string& station,
                              const std::string& fileName);
