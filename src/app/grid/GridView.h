#pragma once

#include "profile/GridModel.h"

#include <QTableView>

#include <functional>
#include <memory>

class GridTableModel;
class QInputMethodEvent;
class QKeyEvent;

// The profile grid: shows the GridModel it owns and edits it in place. The grid's first fixed
// row is the (fixed) horizontal header; table rows and columns are the grid's own, so the
// grid's Row and Col are the view's current row and column. A cell editor opens on a typed
// character and starts from it; Enter and Tab commit and move on; Delete clears the selected
// cells; Ctrl+X, Ctrl+C and Ctrl+V move cell ranges through the clipboard as tab-separated text.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    GridModel& Model() { return grid; }
    const GridModel& Model() const { return grid; }

    // Sees every character typed into the grid or into its open cell editor before it takes
    // effect; setting it to 0 discards the character. Navigation, Delete and the clipboard
    // keys are not typed characters.
    std::function<void(char32_t&)> KeyFilter;

    // Closes an open cell editor, committing its text to the grid (as Enter would, without moving on).
    void CommitOpenEditor();

    // Scrolls so that the row is the first one shown below the fixed header.
    void ScrollToTopRow(int row);

    // Clipboard operations on the selected cells (or the current cell).
    void CopyToClipboard() const;
    void CutToClipboard();
    void PasteFromClipboard();
    void ClearSelectedCells();

    // For the cell editor: passes a typed character of the event through KeyFilter. Returns
    // true when the event was used up (the character was discarded, or sent on changed).
    bool FilterEditorKey(QObject* editor, QKeyEvent* event);
    void FilterInputMethod(QInputMethodEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    // Passes the character through KeyFilter; a failure inside the filter is ignored.
    char32_t FilterCharacter(char32_t typed) const;
    bool HandleCommandKey(QKeyEvent* event);
    void MoveOn(CursorAction action);
    void ShowGridCurrentCell();
    void ApplyGridLook();
    void ApplyGridGeometry();
    void ApplyColumnWidth(int col);
    void ApplyRowHeight(int row);
    // The selected non-fixed cells' bounding range, or the current cell; false when none.
    bool SelectedRange(int& left, int& top, int& right, int& bottom) const;

    GridModel grid;
    std::unique_ptr<GridTableModel> table;
    bool followingGrid = false;
    bool keyFiltered = false;
};
