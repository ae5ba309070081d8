/*
 * Holds the grid's columns and rows in vectors and stores cells sparsely, in a per-row map keyed
 * by column, so only cells with a value or settings of their own take space. Mutators check
 * indexes (ERangeError), change the state, then report through Notify. Structural changes send
 * Begin/End pairs around the resize or insert. Notify stays silent while updateDepth is above
 * zero, so a batch reaches the listener only as the BeginReset/EndReset pair. Formats, fonts and
 * alignment resolve from the cell, then its column for that kind of row, then the grid.
 */
#include "profile/GridModel.h"

#include "base/Exception.h"
#include "base/NumberText.h"
#include "profile/CellText.h"

#include <string>

namespace {

const char* const IndexOutOfRange = "Grid index out of range";

} // namespace

// Starts at 25 columns and 5 rows. The field defaults make row 0 fixed and the current cell (0,
// 1), the first non-fixed row.
GridModel::GridModel() : columns(25), rows(5) {}

void GridModel::SetChangeListener(ChangeListener newListener) {
    listener = std::move(newListener);
}

void GridModel::BeginUpdate() {
    // The post-increment compares the old depth, so only the outermost BeginUpdate sends
    // BeginReset; nested calls only deepen the count.
    if (updateDepth++ == 0 && listener)
        listener({GridChange::Kind::BeginReset});
}

void GridModel::EndUpdate() {
    // An unmatched EndUpdate is ignored so the depth never goes negative, which would leave Notify
    // silent for good.
    if (updateDepth == 0)
        return;
    if (--updateDepth == 0 && listener)
        listener({GridChange::Kind::EndReset});
}

void GridModel::Notify(GridChange change) {
    // Inside an update, single changes are dropped; the closing EndReset tells the view to reread
    // everything.
    if (updateDepth == 0 && listener)
        listener(change);
}

void GridModel::NotifyCell(int col, int row) {
    Notify({GridChange::Kind::Cell, col, row});
}

void GridModel::NotifyColumn(int col) {
    Notify({GridChange::Kind::Column, col, -1});
}

void GridModel::NotifyRow(int row) {
    Notify({GridChange::Kind::Row, -1, row});
}

void GridModel::CheckCol(int col) const {
    if (col < 0 || col >= ColCount())
        throw ERangeError(IndexOutOfRange);
}

void GridModel::CheckRow(int row) const {
    if (row < 0 || row >= RowCount())
        throw ERangeError(IndexOutOfRange);
}

void GridModel::CheckCell(int col, int row) const {
    CheckCol(col);
    CheckRow(row);
}

void GridModel::SetColCount(int count) {
    if (count < 1 || count > MaxColCount)
        throw ERangeError("Column count " + std::to_string(count) + " is out of range (1 to " +
                          std::to_string(MaxColCount) + ")");
    const int old = ColCount();
    if (count == old)
        return;
    if (count > old) {
        // Announced before the resize with the first new index and the number added: 25 to 30
        // columns sends col 25, count 5.
        Notify({GridChange::Kind::BeginInsertColumns, old, -1, count - old});
        columns.resize(count);
        Notify({GridChange::Kind::EndInsertColumns, old, -1, count - old});
    } else {
        Notify({GridChange::Kind::BeginRemoveColumns, count, -1, old - count});
        columns.resize(count);
        // Cells live in the rows' maps, not in columns, so they need pruning here.
        // lower_bound(count) finds the first cell at a column at or past the new count: going from
        // 25 to 20 erases the cells in columns 20 to 24.
        for (auto& row : rows)
            row.cells.erase(row.cells.lower_bound(count), row.cells.end());
        Notify({GridChange::Kind::EndRemoveColumns, count, -1, old - count});
    }
    // Fixed counts first, as KeepCurrentCellInRange uses them as the current cell's lower bounds.
    KeepFixedCountsInRange();
    KeepCurrentCellInRange();
}

void GridModel::SetRowCount(int count) {
    if (count < 1 || count > MaxRowCount)
        throw ERangeError("Row count " + std::to_string(count) + " is out of range (1 to " +
                          std::to_string(MaxRowCount) + ")");
    const int old = RowCount();
    if (count == old)
        return;
    if (count > old) {
        Notify({GridChange::Kind::BeginInsertRows, -1, old, count - old});
        rows.resize(count);
        Notify({GridChange::Kind::EndInsertRows, -1, old, count - old});
    } else {
        Notify({GridChange::Kind::BeginRemoveRows, -1, count, old - count});
        // A row's cells are dropped with its RowData, so no separate pruning is needed.
        rows.resize(count);
        Notify({GridChange::Kind::EndRemoveRows, -1, count, old - count});
    }
    KeepFixedCountsInRange();
    KeepCurrentCellInRange();
}

void GridModel::SetFixedCols(int count) {
    // Out-of-range counts are clamped, not rejected; the upper bound leaves at least one non-fixed
    // column, so a one-column grid gets 0.
    if (count < 0)
        count = 0;
    if (count > ColCount() - 1)
        count = ColCount() - 1;
    if (count == fixedCols)
        return;
    fixedCols = count;
    Notify({GridChange::Kind::Settings});
    // A larger fixed count may now cover the current cell, which then moves to the first non-fixed
    // position.
    KeepCurrentCellInRange();
}

void GridModel::SetFixedRows(int count) {
    if (count < 0)
        count = 0;
    if (count > RowCount() - 1)
        count = RowCount() - 1;
    if (count == fixedRows)
        return;
    fixedRows = count;
    Notify({GridChange::Kind::Settings});
    KeepCurrentCellInRange();
}

// A grid always keeps at least one non-fixed column and row, as the fixed counts are below the counts.
void GridModel::KeepFixedCountsInRange() {
    // Goes through the setters so the change is announced and the current cell is clamped again.
    if (fixedCols > ColCount() - 1)
        SetFixedCols(ColCount() - 1);
    if (fixedRows > RowCount() - 1)
        SetFixedRows(RowCount() - 1);
}

void GridModel::KeepCurrentCellInRange() {
    // A grid with no current cell keeps none; clamping never creates one.
    if (currentCol < 0 || currentRow < 0)
        return;
    int col = currentCol;
    int row = currentRow;
    if (col >= ColCount())
        col = ColCount() - 1;
    if (row >= RowCount())
        row = RowCount() - 1;
    // Applied after the upper clamp, so the fixed bound wins; it stays in range because fixedCols
    // is at most ColCount() - 1. With current row 1 and fixedRows raised to 3, the row becomes 3.
    if (col < fixedCols)
        col = fixedCols;
    if (row < fixedRows)
        row = fixedRows;
    if (col != currentCol || row != currentRow) {
        currentCol = col;
        currentRow = row;
        Notify({GridChange::Kind::CurrentCell, col, row});
    }
}

void GridModel::InsertRow(int index) {
    // index == RowCount() is allowed and appends.
    if (index < 0 || index > RowCount())
        throw ERangeError(IndexOutOfRange);
    if (RowCount() >= MaxRowCount)
        throw ERangeError("Row count " + std::to_string(RowCount() + 1) + " is out of range (1 to " +
                          std::to_string(MaxRowCount) + ")");
    Notify({GridChange::Kind::BeginInsertRows, -1, index, 1});
    // Rows from index on shift down by one index, each keeping its own cells and settings.
    rows.insert(rows.begin() + index, RowData{});
    Notify({GridChange::Kind::EndInsertRows, -1, index, 1});
}

void GridModel::DeleteRow(int index) {
    // The RowCount() == 1 test keeps the grid at one row at least; bad indexes are ignored
    // silently.
    if (index < 0 || index >= RowCount() || RowCount() == 1)
        return;
    Notify({GridChange::Kind::BeginRemoveRows, -1, index, 1});
    rows.erase(rows.begin() + index);
    Notify({GridChange::Kind::EndRemoveRows, -1, index, 1});
    // Removing a row may leave the fixed row count or the current row past the new end.
    KeepFixedCountsInRange();
    KeepCurrentCellInRange();
}

void GridModel::ClearObjects() {
    // The assignments below send nothing themselves, so the reset pair is the view's only news of
    // the change.
    BeginUpdate();
    for (auto& column : columns)
        column = ColumnData{};
    for (auto& row : rows)
        row = RowData{};
    EndUpdate();
}

void GridModel::SetSettings(const GridSettings& newSettings) {
    settings = newSettings;
    Notify({GridChange::Kind::Settings});
}

const GridModel::CellData* GridModel::FindCell(int col, int row) const {
    // Lookup without insertion: const readers must never add map entries, and an absent cell gives
    // nullptr.
    CheckCell(col, row);
    const auto& cells = rows[row].cells;
    const auto found = cells.find(col);
    return found == cells.end() ? nullptr : &found->second;
}

GridModel::CellData& GridModel::TouchCell(int col, int row) {
    CheckCell(col, row);
    // operator[] creates an empty CellData when none exists, so every setter that uses this turns
    // the cell into a cell object, even one storing an empty value.
    return rows[row].cells[col];
}

const CellValue& GridModel::Cell(int col, int row) const {
    // A function-local static, so the returned reference stays valid for absent cells.
    static const CellValue empty;
    const CellData* cell = FindCell(col, row);
    return cell ? cell->value : empty;
}

void GridModel::SetCell(int col, int row, CellValue value) {
    TouchCell(col, row).value = std::move(value);
    NotifyCell(col, row);
}

void GridModel::SetCellFromText(int col, int row, const std::string& text) {
    CheckCell(col, row);
    // Stores an empty CellValue through TouchCell, so the cell still counts as a cell object
    // afterwards.
    if (text.empty()) {
        SetCell(col, row, CellValue{});
        return;
    }
    // A "@" format keeps typed text as text even when it would read as a number.
    if (CellFormat(col, row) != "@") {
        if (const auto number = TryTextToFloat(text)) {
            SetCell(col, row, CellValue::FromDouble(*number));
            return;
        }
    }
    SetCell(col, row, CellValue::FromText(text));
}

std::string GridModel::CellFormat(int col, int row) const {
    const CellData* cell = FindCell(col, row);
    if (cell && cell->settings.format)
        return *cell->settings.format;
    const ColumnSettings& column = columns[col].settings;
    // With fixedRows 1, row 0 uses the column's fixedRowsFormat and row 1 its format. FindCell has
    // already checked col.
    return row < fixedRows ? column.fixedRowsFormat : column.format;
}

std::string GridModel::DisplayText(int col, int row) const {
    return CellDisplayText(Cell(col, row), CellFormat(col, row));
}

std::string GridModel::EditText(int col, int row) const {
    return CellEditText(Cell(col, row));
}

int GridModel::ColWidth(int col) const {
    CheckCol(col);
    // An unset width follows the grid default at the time of the call, so changing the default
    // moves every column without a width of its own.
    return columns[col].width.value_or(settings.defaultColWidth);
}

void GridModel::SetColWidth(int col, int width) {
    CheckCol(col);
    columns[col].width = width;
    NotifyColumn(col);
}

bool GridModel::HasOwnColWidth(int col) const {
    CheckCol(col);
    return columns[col].width.has_value();
}

int GridModel::RowHeight(int row) const {
    CheckRow(row);
    return rows[row].height.value_or(settings.defaultRowHeight);
}

void GridModel::SetRowHeight(int row, int height) {
    CheckRow(row);
    rows[row].height = height;
    NotifyRow(row);
}

bool GridModel::HasOwnRowHeight(int row) const {
    CheckRow(row);
    return rows[row].height.has_value();
}

const ColumnSettings& GridModel::ColumnOwnSettings(int col) const {
    CheckCol(col);
    return columns[col].settings;
}

void GridModel::SetColumnOwnSettings(int col, ColumnSettings columnSettings) {
    CheckCol(col);
    columns[col].settings = std::move(columnSettings);
    NotifyColumn(col);
}

void GridModel::SetColumnFormat(int col, const std::string& format) {
    CheckCol(col);
    columns[col].settings.format = format;
    NotifyColumn(col);
}

void GridModel::SetColumnFixedRowsFormat(int col, const std::string& format) {
    CheckCol(col);
    columns[col].settings.fixedRowsFormat = format;
    NotifyColumn(col);
}

void GridModel::SetColumnTextAlignment(int col, Alignment alignment) {
    CheckCol(col);
    columns[col].settings.textAlignment = alignment;
    NotifyColumn(col);
}

const Font& GridModel::ColumnFont(int col) const {
    const auto& font = ColumnOwnSettings(col).font;
    // Only the non-fixed font; fixedRowsFont is consulted in CellFont alone.
    return font ? *font : settings.font;
}

void GridModel::SetColumnFontSize(int col, int size) {
    // Starts from the font in effect so its other attributes carry over into the column's own
    // copy.
    Font font = ColumnFont(col);
    font.size = size;
    SetColumnFont(col, font);
}

void GridModel::SetColumnFont(int col, const Font& font) {
    CheckCol(col);
    columns[col].settings.font = font;
    NotifyColumn(col);
}

const RowSettings& GridModel::RowOwnSettings(int row) const {
    CheckRow(row);
    return rows[row].settings;
}

void GridModel::SetRowOwnSettings(int row, RowSettings rowSettings) {
    CheckRow(row);
    rows[row].settings = std::move(rowSettings);
    NotifyRow(row);
}

const CellSettings& GridModel::CellOwnSettings(int col, int row) const {
    static const CellSettings none;
    const CellData* cell = FindCell(col, row);
    return cell ? cell->settings : none;
}

void GridModel::SetCellOwnSettings(int col, int row, CellSettings cellSettings) {
    TouchCell(col, row).settings = std::move(cellSettings);
    NotifyCell(col, row);
}

const Font& GridModel::CellFont(int col, int row) const {
    const CellData* cell = FindCell(col, row);
    if (cell && cell->settings.font)
        return *cell->settings.font;
    // FindCell has checked col and row, so indexing columns here is in range.
    const ColumnSettings& column = columns[col].settings;
    const auto& columnFont = row < fixedRows ? column.fixedRowsFont : column.font;
    return columnFont ? *columnFont : settings.font;
}

void GridModel::SetCellFontSize(int col, int row, int size) {
    // Copies the font the cell shows in, so size is the only attribute that differs from what was
    // shown.
    Font font = CellFont(col, row);
    font.size = size;
    SetCellFont(col, row, font);
}

void GridModel::SetCellFont(int col, int row, const Font& font) {
    TouchCell(col, row).settings.font = font;
    NotifyCell(col, row);
}

Alignment GridModel::CellTextAlignment(int col, int row) const {
    const CellData* cell = FindCell(col, row);
    if (cell && cell->settings.textAlignment)
        return *cell->settings.textAlignment;
    const ColumnSettings& column = columns[col].settings;
    return row < fixedRows ? column.fixedRowsTextAlignment : column.textAlignment;
}

void GridModel::SetCellTextAlignment(int col, int row, Alignment alignment) {
    TouchCell(col, row).settings.textAlignment = alignment;
    NotifyCell(col, row);
}

bool GridModel::HasCellObject(int col, int row) const {
    return FindCell(col, row) != nullptr;
}

void GridModel::ForEachCellObject(const std::function<void(int col, int row)>& visit) const {
    // Rows outer and maps ordered by column, so visits run row by row with ascending columns.
    for (int row = 0; row < RowCount(); ++row)
        for (const auto& [col, cell] : rows[row].cells)
            visit(col, row);
}

void GridModel::SetCurrentCell(int col, int row) {
    // The cell must be in range but may be fixed; only KeepCurrentCellInRange pushes the current
    // cell out of fixed areas.
    CheckCell(col, row);
    if (col == currentCol && row == currentRow)
        return;
    currentCol = col;
    currentRow = row;
    Notify({GridChange::Kind::CurrentCell, col, row});
}

void GridModel::ClearCurrentCell() {
    // Already none: nothing changes and nothing is announced.
    if (currentCol < 0 && currentRow < 0)
        return;
    currentCol = -1;
    currentRow = -1;
    Notify({GridChange::Kind::CurrentCell, -1, -1});
}
