/*
 * Adapts a GridModel to Qt's item model: each role of a cell is read from the grid on demand, and
 * edits go back as text through SetCellFromText. The adapter registers itself as the grid's change
 * listener. OnGridChange turns each GridChange into item-model signals and into the custom signals
 * GridView connects to, setting changing between the begin and end of structural changes. Grid
 * colours are plain RGB values or, with the high bit set, system colour indexes looked up in a
 * palette.
 */
#include "app/grid/GridTableModel.h"

#include <QBrush>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

// With this bit set, the low byte is an index into SystemColorRoles; without it, the low three
// bytes are red, green and blue.
constexpr Color SystemColorFlag = static_cast<Color>(0x80000000u);

// The palette roles that stand for the platform's system colours, by system colour index.
struct SystemColorRole {
    int index;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
// An index missing here, such as 6, makes ToQColor return an invalid colour, which gives no brush.
constexpr SystemColorRole SystemColorRoles[] = {
    {4, QPalette::Active, QPalette::Window},           // menu
    {5, QPalette::Active, QPalette::Base},             // window
    {7, QPalette::Active, QPalette::WindowText},       // menu text
    {8, QPalette::Active, QPalette::Text},             // window text
    {13, QPalette::Active, QPalette::Highlight},       // highlight
    {14, QPalette::Active, QPalette::HighlightedText}, // highlight text
    {15, QPalette::Active, QPalette::Button},          // button face
    {16, QPalette::Active, QPalette::Dark},            // button shadow
    {17, QPalette::Disabled, QPalette::Text},          // grey text
    {18, QPalette::Active, QPalette::ButtonText},      // button text
    {20, QPalette::Active, QPalette::Light},           // button highlight
    {21, QPalette::Active, QPalette::Shadow},          // dark shadow
    {22, QPalette::Active, QPalette::Midlight},        // light
    {23, QPalette::Active, QPalette::ToolTipText},     // info text
    {24, QPalette::Active, QPalette::ToolTipBase},     // info background
};

// Text is always centred vertically; Left and any value outside the cases align left.
Qt::Alignment ToQtAlignment(Alignment alignment) {
    switch (alignment) {
    case Alignment::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Alignment::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

GridTableModel::GridTableModel(GridModel& grid, QObject* parent) : QAbstractTableModel(parent), grid(grid) {
    // The listener captures this, so the destructor clears it before the adapter goes away.
    grid.SetChangeListener([this](const GridChange& change) { OnGridChange(change); });
}

GridTableModel::~GridTableModel() {
    grid.SetChangeListener({});
}

// A flat table: no index has children.
int GridTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid.RowCount();
}

int GridTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : grid.ColCount();
}

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    return CellData(index.column(), index.row(), role);
}

// Shared by data and by headerData, which passes row 0.
QVariant GridTableModel::CellData(int col, int row, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return QString::fromStdString(grid.DisplayText(col, row));
    case Qt::EditRole:
        return QString::fromStdString(grid.EditText(col, row));
    case Qt::FontRole:
        return ToQFont(grid.CellFont(col, row));
    case Qt::TextAlignmentRole:
        // As an int: the views read it with toInt(), which gives 0 for a Qt::Alignment.
        return static_cast<int>(ToQtAlignment(grid.CellTextAlignment(col, row)));
    case Qt::ForegroundRole: {
        const QColor color = ToQColor(grid.CellFont(col, row).color, QPalette());
        // An unset or unknown colour gives no brush, so the view falls back to its palette.
        return color.isValid() ? QVariant(QBrush(color)) : QVariant();
    }
    // Background lookup, most specific first: the cell's own colour, then the column's
    // (fixedRowsColor for rows above FixedRows, color below), then the grid's fixedColor for fixed
    // cells or color for the rest.
    case Qt::BackgroundRole: {
        const bool fixed = grid.IsFixedCell(col, row);
        Color color = grid.CellOwnSettings(col, row).color;
        if (color == Colors::NotSet) {
            const ColumnSettings& column = grid.ColumnOwnSettings(col);
            color = row < grid.FixedRows() ? column.fixedRowsColor : column.color;
        }
        if (color == Colors::NotSet)
            color = fixed ? grid.Settings().fixedColor : grid.Settings().color;
        const QColor background = ToQColor(color, QPalette());
        return background.isValid() ? QVariant(QBrush(background)) : QVariant();
    }
    default:
        return {};
    }
}

// The text is handed over as typed and always reported as set; interpreting it is left to the
// grid.
bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    grid.SetCellFromText(index.column(), index.row(), value.toString().toStdString());
    return true;
}

// Fixed cells are neither selectable nor editable; the view still draws them as enabled.
Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || grid.IsFixedCell(index.column(), index.row()))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (grid.Settings().options & GridOptions::Editing)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// The horizontal header is the grid's first fixed row, when it has one.
QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal sections inside the grid, and only when a fixed row exists to stand for the
    // header.
    if (orientation != Qt::Horizontal || grid.FixedRows() < 1 || section < 0 || section >= grid.ColCount())
        return {};
    // The header has nothing to edit.
    if (role == Qt::EditRole)
        return {};
    return CellData(section, 0, role);
}

// For example, 0x00FF8000 is red 0x00, green 0x80, blue 0xFF, and 0x80000005 takes the palette's
// Active Base colour.
QColor GridTableModel::ToQColor(Color color, const QPalette& palette) {
    if (color == Colors::NotSet)
        return {};
    if ((color & SystemColorFlag) != 0) {
        const int index = color & 0xFF;
        for (const auto& entry : SystemColorRoles)
            if (entry.index == index)
                return palette.color(entry.group, entry.role);
        return {};
    }
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// Sizes are points at the platform's 96 pixels per inch, as the grid's design gives them
// (size 10 is 13 pixels high).
QFont GridTableModel::ToQFont(const Font& font) {
    QFont result(QString::fromStdString(font.name));
    result.setStyleHint(QFont::SansSerif);
    // Rounded and clamped to at least one pixel: size 9 gives 12 pixels, size 0 gives 1.
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 96.0 / 72.0))));
    result.setBold(font.style & FontStyles::Bold);
    result.setItalic(font.style & FontStyles::Italic);
    result.setUnderline(font.style & FontStyles::Underline);
    result.setStrikeOut(font.style & FontStyles::StrikeOut);
    return result;
}

void GridTableModel::OnGridChange(const GridChange& change) {
    using Kind = GridChange::Kind;
    const int lastCol = grid.ColCount() - 1;
    const int lastRow = grid.RowCount() - 1;
    switch (change.kind) {
    case Kind::Cell:
        // Row 0 doubles as the header, so a change to one of its cells refreshes the header too.
        emit dataChanged(index(change.row, change.col), index(change.row, change.col));
        if (change.row == 0)
            emit headerDataChanged(Qt::Horizontal, change.col, change.col);
        break;
    case Kind::Column:
        // A column change can touch every cell of the column, its header section and its width.
        emit dataChanged(index(0, change.col), index(lastRow, change.col));
        emit headerDataChanged(Qt::Horizontal, change.col, change.col);
        emit ColumnWidthChanged(change.col);
        break;
    case Kind::Row:
        emit dataChanged(index(change.row, 0), index(change.row, lastCol));
        if (change.row == 0)
            emit headerDataChanged(Qt::Horizontal, 0, lastCol);
        emit RowHeightChanged(change.row);
        break;
    case Kind::Settings:
        emit dataChanged(index(0, 0), index(lastRow, lastCol));
        emit headerDataChanged(Qt::Horizontal, 0, lastCol);
        emit LayoutChanged();
        break;
    case Kind::CurrentCell:
        emit CurrentCellChanged(change.col, change.row);
        break;
    // changing is set before each begin call and cleared only after the matching end call, so
    // GridView ignores the current-index moves Qt makes in between; the range ends at row + count
    // - 1, e.g. rows 3 to 4 for row 3 and count 2.
    case Kind::BeginInsertRows:
        changing = true;
        beginInsertRows({}, change.row, change.row + change.count - 1);
        break;
    case Kind::EndInsertRows:
        endInsertRows();
        EndStructureChange();
        break;
    case Kind::BeginRemoveRows:
        changing = true;
        beginRemoveRows({}, change.row, change.row + change.count - 1);
        break;
    case Kind::EndRemoveRows:
        endRemoveRows();
        EndStructureChange();
        break;
    case Kind::BeginInsertColumns:
        changing = true;
        beginInsertColumns({}, change.col, change.col + change.count - 1);
        break;
    case Kind::EndInsertColumns:
        endInsertColumns();
        EndStructureChange();
        break;
    case Kind::BeginRemoveColumns:
        changing = true;
        beginRemoveColumns({}, change.col, change.col + change.count - 1);
        break;
    case Kind::EndRemoveColumns:
        endRemoveColumns();
        EndStructureChange();
        break;
    case Kind::BeginReset:
        changing = true;
        beginResetModel();
        break;
    case Kind::EndReset:
        endResetModel();
        EndStructureChange();
        // After a reset, the view reapplies its colours and options as well as the geometry.
        emit LayoutChanged();
        break;
    }
}

// The flag is cleared before StructureChanged, so the view's handler sees the change as over.
void GridTableModel::EndStructureChange() {
    changing = false;
    emit StructureChanged();
}
