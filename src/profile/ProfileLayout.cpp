#include "profile/ProfileLayout.h"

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
        grid.SetColumnFormat(i, ValueKindOfColumn(i) == SegmentValueKind::Rate ? "#0.00" : "#0");
    }
    grid.SetRowHeight(0, 20);
    grid.SetColumnFontSize(0, 9);
    grid.SetCellFontSize(0, 0, 9);
    grid.SetCell(0, 0, CellValue::FromText("LineName"));
    // Always the meter's eight segments, whatever the column count.
    for (int col = 1; col < ProfileColumnCount; ++col) {
        grid.SetCell(col, 0, CellValue::FromText(SegmentColumnName(col)));
        grid.SetCellTextAlignment(col, 0, Alignment::Center);
    }
}
