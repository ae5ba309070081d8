#pragma once

#include "profile/GridModel.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>

class QPalette;

// Shows a GridModel to Qt's item views: table rows and columns are the grid's own rows and
// columns (row 0 included), so an index's row and column are the grid's Row and Col. The
// grid's first fixed row is also offered as the horizontal header. The adapter is the grid's
// change listener and passes on what the views need beyond the item model's signals.
class GridTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridTableModel(GridModel& grid, QObject* parent = nullptr);
    ~GridTableModel() override;

    GridModel& Grid() const { return grid; }
    // True between the start and the end of a structural change of the grid (rows or columns
    // inserted or removed, a reset): the grid's current cell is settled only afterwards.
    bool Changing() const { return changing; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The grid's colours and fonts in Qt's terms; system colours take the palette's.
    static QColor ToQColor(Color color, const QPalette& palette);
    static QFont ToQFont(const Font& font);

signals:
    // The grid's current cell moved (-1, -1: there is none).
    void CurrentCellChanged(int col, int row);
    void ColumnWidthChanged(int col);
    void RowHeightChanged(int row);
    // Grid-wide settings, fixed counts, or everything after a reset.
    void LayoutChanged();
    // A structural change of the grid ended; views re-read the current cell.
    void StructureChanged();

private:
    void OnGridChange(const GridChange& change);
    QVariant CellData(int col, int row, int role) const;
    void EndStructureChange();

    GridModel& grid;
    bool changing = false;
};
