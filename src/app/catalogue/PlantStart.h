#pragma once

#include "app/catalogue/PlantCatalogue.h"

#include <memory>
#include <string>

class QLabel;

// The window's plant catalogue, when the settings file names one ([Catalogue] Database=): started on
// its thread at once (it sends what waits in the outbox), its status shown in the status line's section.
// Without the setting there is none; a malformed one is said in that section, and nothing is sent.
std::unique_ptr<PlantCatalogue> StartPlantCatalogue(const std::string& settingsFile,
                                                    const std::string& runsFolder, QLabel* statusSection);
