/*
 * Ties the Runs page's plant list to its source and to the files its rows open: a run of this
 * station comes from the runs folder while its file is there, any other from the database through
 * copies made on demand.
 */
#include "app/catalogue/PlantRunsList.h"

#include "app/runs/RunInfoSettings.h"
#include "base/IniFile.h"
#include "base/Utf8Path.h"

#include <filesystem>

PlantRunsList::PlantRunsList(const PlantAddress& address, std::string ownStation, std::string runsFolder)
    : address(address), ownStation(std::move(ownStation)), runsFolder(std::move(runsFolder)) {}

void PlantRunsList::Open() {
    // Reset first, so the old source is destroyed before the new one is built and a failed connect
    // leaves the list closed.
    source.reset();
    source = std::make_unique<PlantCatalogueSource>(address);
}

std::string PlantRunsList::RunFile(const CatalogueEntry& entry) {
    if (entry.Info.Station == ownStation) {
        const std::filesystem::path local = Utf8Path(runsFolder) / Utf8Path(entry.FileName);
        std::error_code error;
        // The filename check refuses a name holding a folder part; the error_code form of
        // is_regular_file returns false instead of throwing.
        if (local.filename() == Utf8Path(entry.FileName) && std::filesystem::is_regular_file(local, error))
            return local.u8string();
    }
    if (source == nullptr)
        return {};
    if (copies == nullptr)
        copies = std::make_unique<PlantRunCopies>();
    return copies->Write(entry.Info.Station, entry.FileName,
                         source->RunFileBytes(entry.Info.Station, entry.FileName));
}

std::unique_ptr<PlantRunsList> PlantRunsListOf(const std::string& settingsFile,
                                               const std::string& runsFolder) {
    const IniFile settings(settingsFile);
    std::optional<PlantAddress> address;
    try {
        address = ReadPlantAddress(settings);
    } catch (const Exception&) {
        return nullptr;
    }
    if (!address)
        return nullptr;
    return std::make_unique<PlantRunsList>(*address, StationName(settings), runsFolder);
}
