#include "profile/ProfileLayout.h"

#include <string>

void ApplyProfileLayout(GridModel& grid) {
    const GridUpdate update(grid);
    // A narrower table (an edited or damaged file) is widened; its cells stay where they are.
    if (grid.ColCount() < ProfileColumnCount)
        grid.SetColCount(ProfileColumnCount);
    grid.SetColWidth(0, 100);
    for (int i = 1; i < grid.ColCount(); ++i) {
        grid.SetColWidth(i, 60);
        grid.SetColumnTextAlignment(i, Alignment::Center);
        grid.SetCellFontSize(i, 0, 9);
        grid.SetColumnFormat(i, (i + 2) % 3 == 0 ? "#0.00" : "#0");
    }
    grid.SetRowHeight(0, 20);
    grid.SetColumnFontSize(0, 9);
    grid.SetCellFontSize(0, 0, 9);
    grid.SetCell(0, 0, CellValue::FromText("LineName"));
    // Always the meter's eight segments, whatever the column count.
    for (int k = 0; k < 8; ++k) {
        const std::string segment = std::to_string(k + 1);
        grid.SetCell(3 * k + 1, 0, CellValue::FromText("Rap-r" + segment));
        grid.SetCell(3 * k + 2, 0, CellValue::FromText("Tem-l" + segment));
        grid.SetCell(3 * k + 3, 0, CellValue::FromText("Tim-d" + segment));
        for (int col = 3 * k + 1; col <= 3 * k + 3; ++col)
            grid.SetCellTextAlignment(col, 0, Alignment::Center);
    }
}
