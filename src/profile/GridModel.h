#pragma once

#include "profile/CellValue.h"
#include "profile/GridSettings.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What changed in the grid, for a view that shows it. Structural changes come as Begin/End pairs
// so that a view can announce them before and after they take effect.
struct GridChange {
    enum class Kind {
        Cell,        // value or own settings of cell (col, row)
        Column,      // width or settings of column col
        Row,         // height or settings of row row
        Settings,    // grid-wide settings, fixed counts
        CurrentCell, // the current cell moved
        BeginInsertRows,
        EndInsertRows,
        BeginRemoveRows,
        EndRemoveRows,
        BeginInsertColumns,
        EndInsertColumns,
        BeginRemoveColumns,
        EndRemoveColumns,
        BeginReset, // everything may change (loading a table file, a batch of changes)
        EndReset,
    };
    Kind kind;
    int col = -1;  // the cell's or column's index, or the first inserted or removed column
    int row = -1;  // the cell's or row's index, or the first inserted or removed row
    int count = 0; // how many rows or columns are inserted or removed
};

// The profile grid's data: the one source of truth that the window's grid view shows and the
// table file writes and reads. Columns and rows are numbered from 0; a column or row index is also
// its number in the table file (nothing is ever moved). Out-of-range indexes raise ERangeError
// "Grid index out of range".
class GridModel {
public:
    using ChangeListener = std::function<void(const GridChange&)>;

    static constexpr int MaxColCount = 10000;
    static constexpr int MaxRowCount = 1000000;

    GridModel();

    // Called after (and for Begin kinds before) every change. One listener; an empty one unsets it.
    void SetChangeListener(ChangeListener listener);

    // Changes between BeginUpdate and the matching EndUpdate are announced as one reset.
    void BeginUpdate();
    void EndUpdate();

    // Dimensions. Counts are kept between 1 and the maxima (ERangeError outside); fixed counts are
    // kept below the counts. A higher RowCount appends empty rows, a lower one drops rows at the end.
    int ColCount() const { return static_cast<int>(columns.size()); }
    int RowCount() const { return static_cast<int>(rows.size()); }
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols; }
    int FixedRows() const { return fixedRows; }
    void SetFixedCols(int count);
    void SetFixedRows(int count);
    bool IsFixedCell(int col, int row) const { return col < fixedCols || row < fixedRows; }

    // Inserts an empty row before index (index == RowCount appends).
    void InsertRow(int index);
    // Removes the row; ignored when index is out of range or the grid has only one row.
    void DeleteRow(int index);

    // Drops every value and every own setting of columns, rows and cells (counts, grid-wide
    // settings and the current cell stay).
    void ClearObjects();

    // Grid-wide settings.
    const GridSettings& Settings() const { return settings; }
    void SetSettings(const GridSettings& newSettings);
    int DefaultColWidth() const { return settings.defaultColWidth; }
    int DefaultRowHeight() const { return settings.defaultRowHeight; }
    const Font& GridFont() const { return settings.font; }

    // Cell values.
    const CellValue& Cell(int col, int row) const;
    void SetCell(int col, int row, CellValue value);
    // Commits text typed into a cell: a number (double) when it reads as one and the cell's format
    // is not "@", else the text; an empty text empties the cell.
    void SetCellFromText(int col, int row, const std::string& text);
    // What the cell shows: empty for an empty cell, a number through the cell's format (or the
    // number text when it has none), an unsigned integer as its digits, a text unchanged.
    std::string DisplayText(int col, int row) const;
    // The value's own text for a cell editor: numbers in full, unformatted.
    std::string EditText(int col, int row) const;

    // The format that applies to a cell: its own, else its column's for that kind of row.
    std::string CellFormat(int col, int row) const;

    // Column widths and row heights; without a width or height of their own they follow the
    // grid's defaults.
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    bool HasOwnColWidth(int col) const;
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    bool HasOwnRowHeight(int row) const;

    // Column settings, with shortcuts for the ones the window uses.
    const ColumnSettings& ColumnOwnSettings(int col) const;
    void SetColumnOwnSettings(int col, ColumnSettings columnSettings);
    const std::string& ColumnFormat(int col) const { return ColumnOwnSettings(col).format; }
    void SetColumnFormat(int col, const std::string& format);
    const std::string& ColumnFixedRowsFormat(int col) const { return ColumnOwnSettings(col).fixedRowsFormat; }
    void SetColumnFixedRowsFormat(int col, const std::string& format);
    Alignment ColumnTextAlignment(int col) const { return ColumnOwnSettings(col).textAlignment; }
    void SetColumnTextAlignment(int col, Alignment alignment);
    // The font of the column's non-fixed cells: its own, else the grid's.
    const Font& ColumnFont(int col) const;
    // Gives the column a font of its own (a copy of the grid's on first use) and sets its size.
    void SetColumnFontSize(int col, int size);
    void SetColumnFont(int col, const Font& font);

    // Row settings.
    const RowSettings& RowOwnSettings(int row) const;
    void SetRowOwnSettings(int row, RowSettings rowSettings);

    // Cell settings.
    const CellSettings& CellOwnSettings(int col, int row) const;
    void SetCellOwnSettings(int col, int row, CellSettings cellSettings);
    // The font the cell shows in: its own, else its column's for that kind of row, else the grid's.
    const Font& CellFont(int col, int row) const;
    // Gives the cell a font of its own (a copy of the font it shows in on first use), sets the size.
    void SetCellFontSize(int col, int row, int size);
    void SetCellFont(int col, int row, const Font& font);
    // The alignment that applies to a cell: its own, else its column's for that kind of row.
    Alignment CellTextAlignment(int col, int row) const;
    void SetCellTextAlignment(int col, int row, Alignment alignment);

    // True when the cell holds a value or any setting of its own.
    bool HasCellObject(int col, int row) const;
    // Calls visit(col, row) for every cell with a value or settings of its own, row by row.
    void ForEachCellObject(const std::function<void(int col, int row)>& visit) const;

    // The current cell; -1, -1 when there is none (a grid without non-fixed rows).
    int Col() const { return currentCol; }
    int Row() const { return currentRow; }
    void SetCurrentCell(int col, int row);
    void ClearCurrentCell();

private:
    struct CellData {
        CellValue value;
        CellSettings settings;
    };
    struct ColumnData {
        std::optional<int> width;
        ColumnSettings settings;
    };
    struct RowData {
        std::optional<int> height;
        RowSettings settings;
        std::map<int, CellData> cells;
    };

    void CheckCol(int col) const;
    void CheckRow(int row) const;
    void CheckCell(int col, int row) const;
    const CellData* FindCell(int col, int row) const;
    CellData& TouchCell(int col, int row);
    void KeepFixedCountsInRange();
    void KeepCurrentCellInRange();
    void Notify(GridChange change);
    void NotifyCell(int col, int row);
    void NotifyColumn(int col);
    void NotifyRow(int row);

    GridSettings settings;
    std::vector<ColumnData> columns;
    std::vector<RowData> rows;
    int fixedCols = 0;
    int fixedRows = 1;
    int currentCol = 0;
    int currentRow = 1;
    ChangeListener listener;
    int updateDepth = 0;
};

// Holds a grid's changes together as one reset for as long as it lives (also when an error ends the
// changes early).
class GridUpdate {
public:
    explicit GridUpdate(GridModel& grid) : grid(grid) { grid.BeginUpdate(); }
    ~GridUpdate() { grid.EndUpdate(); }
    GridUpdate(const GridUpdate&) = delete;
    GridUpdate& operator=(const GridUpdate&) = delete;

private:
    GridModel& grid;
};
