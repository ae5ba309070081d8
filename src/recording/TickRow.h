#pragma once

#include <array>
#include <optional>

// One recording tick as a line of both curves: the tick's time (days) and each line's
// temperature, none where the line has a null point because no reading came.
struct TickRow {
    double X = 0;
    std::array<std::optional<double>, 2> Y;
};
