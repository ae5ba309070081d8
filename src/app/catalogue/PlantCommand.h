#pragma once

#include "app/catalogue/PlantQuery.h"

#include <string>
#include <vector>

// --runs --plant and --trend ... --plant: the plant catalogue named by the settings file's
// [Catalogue] Database=, read on the server. Raise an Exception naming the setting or the server's
// refusal.
std::string PlantRunsListing(const std::string& settingsFile, const PlantFilter& filter, bool json);
std::vector<double> PlantTrend(const std::string& settingsFile, const PlantFilter& filter,
                               const std::string& figure, int line);
