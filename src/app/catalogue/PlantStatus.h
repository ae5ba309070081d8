#pragma once

#include "app/catalogue/PlantError.h"

#include <QString>
#include <optional>

// What the status line says of the plant catalogue: nothing while no run waits and the server took
// everything; "Plant catalogue: 3 runs waiting (server unreachable: …)" otherwise.
struct PlantTrouble {
    PlantProblem problem;
    std::string reason;
};
QString PlantStatusText(int waiting, const std::optional<PlantTrouble>& trouble);
