#pragma once

#include <QStyledItemDelegate>

class GridView;

// Draws and edits the profile grid's cells: fixed cells in their own colour but never greyed,
// the editor in the grid's edit colours and the cell's font. Characters typed into the editor
// pass the grid's key filter; Enter, like Tab, commits the editor and moves on.
class GridItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridItemDelegate(GridView& view, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    GridView& view;
};
