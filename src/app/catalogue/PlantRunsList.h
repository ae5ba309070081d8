#pragma once

#include "app/catalogue/PlantCatalogueSource.h"
#include "app/catalogue/PlantRunCopies.h"

#include <memory>
#include <string>

// The Runs page's plant list: its connection to the plant database while the switch is on, and the
// run files its rows open.
class PlantRunsList {
public:
    PlantRunsList(const PlantAddress& address, std::string ownStation, std::string runsFolder);

    // Connects (raises PlantError, which names the plant database) and drops the connection again.
    void Open();
    void Close() { source.reset(); }
    // The list's source; none while closed.
    PlantCatalogueSource* Source() const { return source.get(); }
    // The file a row opens: a run of this station from its runs folder while the file is there, any
    // other as a copy of the database's bytes, never by the path of the station that sent it.
    std::string RunFile(const CatalogueEntry& entry);

private:
    const PlantAddress address;
    const std::string ownStation;
    const std::string runsFolder;
    std::unique_ptr<PlantCatalogueSource> source;
    std::unique_ptr<PlantRunCopies> copies;
};

// The list of the plant catalogue the settings file names; none without one, or with a malformed one
// (the status line tells that).
std::unique_ptr<PlantRunsList> PlantRunsListOf(const std::string& settingsFile,
                                               const std::string& runsFolder);
