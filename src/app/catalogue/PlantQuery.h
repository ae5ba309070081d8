#pragma once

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

// The run file's bytes as the station sent them. Raises PlantError when there is no such run.
std::string PlantRunFileBytes(QSqlDatabase& database, const std::string& station,
                              const std::string& fileName);
