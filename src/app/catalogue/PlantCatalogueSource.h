#pragma once

#include "app/runs/RunListSource.h"
#include "catalogue/PlantAddress.h"

#include <QString>

#include <string>
#include <vector>

// The Runs page's list from the plant database: every station's runs, or one station's, filtered,
// sorted and paged by the server. Its queries run in the window's thread, as the local list's do, so
// its connection keeps the statements short. Raises PlantError, naming the plant database.
class PlantCatalogueSource : public RunListSource {
public:
    // Connects, creating the tables of a new database; refuses the schema of a newer program.
    explicit PlantCatalogueSource(const PlantAddress& address);
    ~PlantCatalogueSource() override;
    PlantCatalogueSource(const PlantCatalogueSource&) = delete;
    PlantCatalogueSource& operator=(const PlantCatalogueSource&) = delete;

    // Only that station's runs from now on (its name exactly); empty for every station.
    void SetStation(const std::string& name) { station = name; }
    std::vector<std::string> Stations();
    // The run file's bytes as its station sent them.
    std::string RunFileBytes(const std::string& stationName, const std::string& fileName);

    int Count(const CatalogueFilter& filter) override;
    std::vector<CatalogueEntry> Page(const CatalogueQuery& query, int offset, int limit) override;
    std::vector<TrendValue> Trend(const CatalogueFilter& filter, const std::string& figure,
                                  int line) override;

private:
    template <typename Reading> auto Read(Reading reading);

    const std::string place;
    const QString connectionName;
    std::string station;
};
