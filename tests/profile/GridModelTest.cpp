/*
 * Tests GridModel, the in-memory table of cell values with grid, column and cell settings, and
 * ApplyProfileLayout, which shapes a grid into the profile table. Each test works only through the
 * public calls. Typed text goes in with SetCellFromText and is read back with Cell, DisplayText
 * and EditText. Structure changes such as row count, insert and delete are checked against the
 * stored values, the current cell and the change listener. Number parsing and display text depend
 * on the process-wide decimal separator, so tests that set it put it back to '.' before they end.
 */
#include "profile/GridModel.h"
#include "base/Exception.h"
#include "base/FormatSettings.h"
#include "profile/ProfileLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Kind = GridChange::Kind;

// A default-constructed grid must match the design values: 25 columns by 5 rows with one fixed
// header row, so Cell(24, 4) is the last valid cell and starts empty.
TEST(GridModel, StartsWithTheDesignSettings) {
    const GridModel grid;
    EXPECT_EQ(grid.ColCount(), 25);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.ColWidth(7), 65);
    EXPECT_EQ(grid.RowHeight(3), 17);
    EXPECT_EQ(grid.Settings().width, 459);
    EXPECT_EQ(grid.Settings().height, 133);
    EXPECT_EQ(grid.Settings().exportTag, "ProfGridTag");
    EXPECT_EQ(grid.GridFont().name, "Arial");
    EXPECT_EQ(grid.GridFont().size, 10);
    EXPECT_TRUE(grid.Settings().options & GridOptions::Editing);
    EXPECT_TRUE(grid.Settings().options & GridOptions::ClearCellOnDel);
    EXPECT_TRUE(grid.Settings().editorOptions & EditorOptions::ShowOnChar);
    EXPECT_TRUE(grid.Cell(24, 4).IsEmpty());
}

TEST(GridModel, CommitsTypedTextAsANumberWhenItReadsAsOne) {
    SetDecimalSeparator('.');
    GridModel grid;
    struct Case {
        const char* text;
        CellValue expected;
    };
    // Blanks around a number are trimmed, so " -2 " gives -2, but text keeps its blanks. "1,5"
    // stays text under the '.' separator, and empty text leaves an empty value.
    const Case cases[] = {
        {"1.5", CellValue::FromDouble(1.5)},
        {" -2 ", CellValue::FromDouble(-2)},
        {"1e3", CellValue::FromDouble(1000)},
        {"150", CellValue::FromDouble(150)},
        {"Meter Data  ", CellValue::FromText("Meter Data  ")},
        {"1,5", CellValue::FromText("1,5")},
        {"12abc", CellValue::FromText("12abc")},
        {"", CellValue()},
    };
    // Every case writes cell (1,1), so each check also shows that the previous value is replaced.
    for (const auto& c : cases) {
        grid.SetCellFromText(1, 1, c.text);
        EXPECT_EQ(grid.Cell(1, 1), c.expected) << c.text;
    }
    // A text column keeps numbers as text.
    grid.SetColumnFormat(2, "@");
    grid.SetCellFromText(2, 1, "1.5");
    EXPECT_EQ(grid.Cell(2, 1), CellValue::FromText("1.5"));
    // The user's separator decides what reads as a number.
    SetDecimalSeparator(',');
    grid.SetCellFromText(1, 1, "1,5");
    EXPECT_EQ(grid.Cell(1, 1), CellValue::FromDouble(1.5));
    // The separator is shared state, so it is restored for the tests that follow.
    SetDecimalSeparator('.');
}

TEST(GridModel, DisplayTextFollowsTheCellsValueAndFormat) {
    SetDecimalSeparator('.');
    GridModel grid;
    // The layout gives column formats by col % 3: column 1 gets "#0.00", so 1.5 shows "1.50",
    // while columns 2 and 3 get "#0".
    ApplyProfileLayout(grid);
    grid.SetCellFromText(1, 1, "1.5");
    grid.SetCellFromText(2, 1, "150");
    grid.SetCell(3, 1, CellValue::FromDouble(12.6));
    grid.SetCell(4, 1, CellValue::FromSingle(0.35f));
    grid.SetCell(5, 1, CellValue::FromUInt32(200));
    grid.SetCell(7, 1, CellValue::FromSingle(-0.01f));
    grid.SetCell(8, 1, CellValue::FromInt32(7));
    grid.SetCell(9, 1, CellValue::FromText("abc "));
    grid.SetCell(0, 1, CellValue::FromDouble(2.25));
    EXPECT_EQ(grid.DisplayText(1, 1), "1.50");
    EXPECT_EQ(grid.DisplayText(2, 1), "150");
    // Column 3 is "#0", so 12.6 rounds to "13".
    EXPECT_EQ(grid.DisplayText(3, 1), "13");
    EXPECT_EQ(grid.DisplayText(4, 1), "0.35");
    EXPECT_EQ(grid.DisplayText(5, 1), "200");
    EXPECT_EQ(grid.DisplayText(7, 1), "-0.01");
    EXPECT_EQ(grid.DisplayText(8, 1), "7");
    EXPECT_EQ(grid.DisplayText(9, 1), "abc ");
    // Column 6 was never set, and an empty cell shows no text.
    EXPECT_EQ(grid.DisplayText(6, 1), "");
    // Column 0 has no format: the program's number text.
    EXPECT_EQ(grid.DisplayText(0, 1), "2.25");
    // An unsigned integer shows its digits whatever the format.
    grid.SetColumnFormat(5, "#0.00");
    EXPECT_EQ(grid.DisplayText(5, 1), "200");
    // Column 8 is still "#0" here, so the signed 7 shows plainly until its format changes below.
    EXPECT_EQ(grid.DisplayText(8, 1), "7");
    grid.SetColumnFormat(8, "#0.00");
    // Unlike the unsigned 200 in column 5, a signed integer follows the format.
    EXPECT_EQ(grid.DisplayText(8, 1), "7.00");
    // The header row uses the column's fixed-row format (empty), a cell's own format wins.
    grid.SetCell(3, 0, CellValue::FromDouble(12.6));
    // Row 0 ignores the column's "#0" and shows 12.6 unrounded.
    EXPECT_EQ(grid.DisplayText(3, 0), "12.6");
    CellSettings own = grid.CellOwnSettings(3, 1);
    own.format = "0.000";
    grid.SetCellOwnSettings(3, 1, own);
    EXPECT_EQ(grid.DisplayText(3, 1), "12.600");
    // EditText shows the stored 12.6 and ignores the cell's own "0.000".
    EXPECT_EQ(grid.EditText(3, 1), "12.6");
}

TEST(GridModel, RowCountAndRowDeletion) {
    GridModel grid;
    for (int row = 0; row < 5; ++row)
        grid.SetCell(0, row, CellValue::FromText("r" + std::to_string(row)));
    // Growing adds empty rows at the end and keeps rows 0 to 4.
    grid.SetRowCount(7);
    EXPECT_EQ(grid.RowCount(), 7);
    EXPECT_TRUE(grid.Cell(0, 6).IsEmpty());
    EXPECT_EQ(grid.Cell(0, 4), CellValue::FromText("r4"));

    // Indexes outside 0..RowCount-1, such as 7 and -1, are ignored here and raise nothing.
    grid.DeleteRow(7);
    grid.DeleteRow(-1);
    EXPECT_EQ(grid.RowCount(), 7);
    // Deleting row 2 shifts "r3" and "r4" up by one.
    grid.DeleteRow(2);
    EXPECT_EQ(grid.RowCount(), 6);
    EXPECT_EQ(grid.Cell(0, 1), CellValue::FromText("r1"));
    EXPECT_EQ(grid.Cell(0, 2), CellValue::FromText("r3"));
    EXPECT_EQ(grid.Cell(0, 3), CellValue::FromText("r4"));

    // InsertRow(1) puts an empty row before "r1", pushing it to row 2.
    grid.InsertRow(1);
    EXPECT_TRUE(grid.Cell(0, 1).IsEmpty());
    EXPECT_EQ(grid.Cell(0, 2), CellValue::FromText("r1"));

    // With only one row left, FixedRows falls from 1 to 0.
    grid.SetRowCount(1);
    EXPECT_EQ(grid.FixedRows(), 0);
    // Deleting the only row is refused, so the grid keeps one row and "r0" survives.
    grid.DeleteRow(0);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.Cell(0, 0), CellValue::FromText("r0"));

    // Out-of-range counts raise ERangeError and are not clamped.
    EXPECT_THROW(grid.SetRowCount(0), ERangeError);
    EXPECT_THROW(grid.SetRowCount(GridModel::MaxRowCount + 1), ERangeError);
    EXPECT_THROW(grid.SetColCount(0), ERangeError);
}

TEST(GridModel, CurrentCellStaysInTheGrid) {
    GridModel grid;
    grid.SetCurrentCell(3, 4);
    // Deleting row 4 of 5 leaves rows 0 to 3, so the current row moves to 3, the new last row,
    // while the column stays 3.
    grid.DeleteRow(4);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 3);
    grid.DeleteRow(1);
    EXPECT_EQ(grid.Row(), 2); // the last row now
    grid.SetRowCount(6);
    // Row 2 is still valid among 5 rows, so it keeps its index even though the content under it
    // has shifted.
    grid.DeleteRow(1);
    EXPECT_EQ(grid.Row(), 2); // the index stays
    // Column 3 no longer exists among 2 columns, so Col falls to the last column, 1.
    grid.SetColCount(2);
    EXPECT_EQ(grid.Col(), 1);
    // Column 2 is past the end of a 2-column grid.
    EXPECT_THROW(grid.SetCurrentCell(2, 0), ERangeError);
}

TEST(GridModel, OutOfRangeIndexesRaiseTheGridsError) {
    GridModel grid;
    try {
        // Column 25 is one past the last of the 25 columns.
        grid.SetCell(25, 0, CellValue::FromText("x"));
        FAIL() << "no error";
    } catch (const ERangeError& error) {
        EXPECT_EQ(error.Message(), "Grid index out of range");
    }
    EXPECT_THROW(grid.Cell(0, 5), ERangeError);
    EXPECT_THROW(grid.SetColWidth(-1, 10), ERangeError);
    EXPECT_THROW(grid.DisplayText(0, -1), ERangeError);
}

TEST(GridModel, FontsAreCopiedOnFirstUseFromTheFontTheCellShowsIn) {
    GridModel grid;
    Font gridFont = grid.GridFont();
    gridFont.name = "Courier";
    GridSettings settings = grid.Settings();
    settings.font = gridFont;
    // The grid font changes before any column or cell font exists.
    grid.SetSettings(settings);

    // Column 0 gets its own font here as a copy of the current grid font, so it is Courier and
    // only its size becomes 9.
    grid.SetColumnFontSize(0, 9);
    EXPECT_EQ(grid.ColumnFont(0).size, 9);
    EXPECT_EQ(grid.ColumnFont(0).name, "Courier");
    // Column 1 has no font of its own and reports the grid's size, 10.
    EXPECT_EQ(grid.ColumnFont(1).size, 10);
    EXPECT_EQ(grid.CellFont(0, 2).size, 9);  // a data cell shows in its column's font
    EXPECT_EQ(grid.CellFont(0, 0).size, 10); // the header row does not

    // Cell (0,3) copies its column's font on first use, then its size is set to 12.
    grid.SetCellFontSize(0, 3, 12);
    EXPECT_EQ(grid.CellFont(0, 3).size, 12);
    Font bold = grid.CellFont(0, 3);
    bold.style = FontStyles::Bold;
    // The whole cell font is replaced. Bold was taken from the cell's current font, so the size 12
    // remains.
    grid.SetCellFont(0, 3, bold);
    EXPECT_EQ(grid.CellFont(0, 3).style, FontStyles::Bold);
    EXPECT_EQ(grid.CellFont(0, 3).size, 12);
}

TEST(GridModel, TextAlignmentOfACellFallsBackToItsColumnForItsKindOfRow) {
    GridModel grid;
    grid.SetColumnTextAlignment(2, Alignment::Center);
    EXPECT_EQ(grid.CellTextAlignment(2, 3), Alignment::Center);
    // Column alignment applies to data rows only, so header row 0 stays Left until the cell gets
    // its own alignment.
    EXPECT_EQ(grid.CellTextAlignment(2, 0), Alignment::Left);
    grid.SetCellTextAlignment(2, 0, Alignment::Right);
    EXPECT_EQ(grid.CellTextAlignment(2, 0), Alignment::Right);
}

TEST(GridModel, TellsItsListenerWhatChanged) {
    GridModel grid;
    std::vector<GridChange> changes;
    // The listener records each change in the order it is sent.
    grid.SetChangeListener([&](const GridChange& change) { changes.push_back(change); });

    grid.SetCell(2, 3, CellValue::FromDouble(1));
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].kind, Kind::Cell);
    EXPECT_EQ(changes[0].col, 2);
    EXPECT_EQ(changes[0].row, 3);

    changes.clear();
    grid.DeleteRow(2);
    // The check requires only that the Begin/End pair comes first, so later notices are allowed.
    ASSERT_GE(changes.size(), 2u);
    EXPECT_EQ(changes[0].kind, Kind::BeginRemoveRows);
    EXPECT_EQ(changes[0].row, 2);
    EXPECT_EQ(changes[0].count, 1);
    EXPECT_EQ(changes[1].kind, Kind::EndRemoveRows);

    changes.clear();
    // The delete above left 4 rows, so growing to 6 inserts 2 rows starting at index 4.
    grid.SetRowCount(6);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].kind, Kind::BeginInsertRows);
    EXPECT_EQ(changes[0].row, 4);
    EXPECT_EQ(changes[0].count, 2);

    changes.clear();
    {
        // While a GridUpdate lives, single changes are held back, and its end sends one
        // BeginReset/EndReset pair for both the width and the row count.
        const GridUpdate update(grid);
        grid.SetColWidth(1, 50);
        grid.SetRowCount(2);
    }
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].kind, Kind::BeginReset);
    EXPECT_EQ(changes[1].kind, Kind::EndReset);
}

TEST(ProfileLayout, LaysOutTheHeaderRowColumnsAndFormats) {
    GridModel grid;
    ApplyProfileLayout(grid);
    const char* const headers[] = {"LineName", "Rap-r1", "Tem-l1", "Tim-d1", "Rap-r2", "Tem-l2", "Tim-d2",
                                   "Rap-r3",   "Tem-l3", "Tim-d3", "Rap-r4", "Tem-l4", "Tim-d4", "Rap-r5",
                                   "Tem-l5",   "Tim-d5", "Rap-r6", "Tem-l6", "Tim-d6", "Rap-r7", "Tem-l7",
                                   "Tim-d7",   "Rap-r8", "Tem-l8", "Tim-d8"};
    for (int col = 0; col < 25; ++col) {
        EXPECT_EQ(grid.DisplayText(col, 0), headers[col]);
        // Column 0 holds the line name and is 100 wide, and the 24 segment columns are 60.
        EXPECT_EQ(grid.ColWidth(col), col == 0 ? 100 : 60);
        EXPECT_EQ(grid.CellFont(col, 0).size, 9);
        EXPECT_EQ(grid.CellTextAlignment(col, 0), col == 0 ? Alignment::Left : Alignment::Center);
        if (col > 0) {
            // From column 1, formats repeat in threes: col % 3 == 1 (columns 1, 4, …, 22) gets
            // "#0.00", and the rest get "#0".
            EXPECT_EQ(grid.ColumnFormat(col), col % 3 == 1 ? "#0.00" : "#0") << col;
            EXPECT_EQ(grid.ColumnTextAlignment(col), Alignment::Center);
        }
    }
    EXPECT_EQ(grid.RowHeight(0), 20);
    EXPECT_EQ(grid.RowHeight(1), 17);
    // Column 0's data cells also use size 9, while column 1 keeps the grid's 10.
    EXPECT_EQ(grid.CellFont(0, 1).size, 9);
    EXPECT_EQ(grid.CellFont(1, 1).size, 10);
    // The layout sets headers and settings only, so every data cell stays empty.
    for (int row = 1; row < 5; ++row)
        for (int col = 0; col < 25; ++col)
            EXPECT_TRUE(grid.Cell(col, row).IsEmpty());
}

// A table file of fewer columns (3 here) once raised "Grid index out of range" here,
// which left the port unopened and the table cut down at the next save.
TEST(ProfileLayout, FewerColumnsAreWidenedToTheLayoutKeepingEveryValue) {
    GridModel grid;
    grid.SetColCount(3);
    grid.SetCellFromText(0, 1, "Reflow");
    grid.SetCellFromText(2, 1, "150");
    // A 3-column grid is widened to 25, and the values in columns 0 and 2 stay. The new column 24
    // gets its header, width and font.
    ApplyProfileLayout(grid);
    EXPECT_EQ(grid.ColCount(), 25);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.DisplayText(0, 1), "Reflow");
    EXPECT_EQ(grid.DisplayText(2, 1), "150");
    EXPECT_EQ(grid.DisplayText(24, 0), "Tim-d8");
    EXPECT_EQ(grid.ColWidth(24), 60);
    EXPECT_EQ(grid.ColumnFont(0).size, 9);
}

} // namespace
