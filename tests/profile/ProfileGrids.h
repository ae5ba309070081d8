#pragma once

#include "profile/GridModel.h"
#include "profile/ProfileLayout.h"

#include <cstdint>
#include <string>

// Fills a profile row as an upload from the meter does: the line name, rates as singles
// (meter value * 0.01), levels and times as unsigned integers.
inline void FillUploadedRow(GridModel& grid, int row, const std::string& name, const int (&rates)[8],
                            const std::uint32_t (&levels)[8], const std::uint32_t (&times)[8]) {
    grid.SetCell(0, row, CellValue::FromText(name));
    for (int k = 0; k < 8; ++k) {
        grid.SetCell(3 * k + 1, row, CellValue::FromSingle(static_cast<float>(rates[k] * 0.01L)));
        grid.SetCell(3 * k + 2, row, CellValue::FromUInt32(levels[k]));
        grid.SetCell(3 * k + 3, row, CellValue::FromUInt32(times[k]));
    }
}

// The table of the file example: the header row and one profile row read from the meter
// (segment 1: 1.5 ℃/min, 150 ℃, 2 min; segment 2: 3 ℃/min, 200 ℃, 1 min; the others -0.01, 0, 0).
inline GridModel ExampleGrid() {
    GridModel grid;
    grid.SetRowCount(2);
    ApplyProfileLayout(grid);
    FillUploadedRow(grid, 1, "Meter Data  ", {150, 300, -1, -1, -1, -1, -1, -1}, {150, 200, 0, 0, 0, 0, 0, 0},
                    {2, 1, 0, 0, 0, 0, 0, 0});
    return grid;
}
