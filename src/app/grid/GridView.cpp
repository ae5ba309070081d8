/*
 * Shows and edits a GridModel in a QTableView through a GridTableModel adapter, keeping the two in
 * step both ways. Grid changes arrive as the adapter's signals and are applied by the Apply
 * methods and ShowGridCurrentCell. Moves of the view's current index go back to the grid in
 * currentChanged, except while followingGrid or a structural change says the grid leads. Every
 * typed character passes KeyFilter once, whether it arrives before editing (keyPressEvent,
 * inputMethodEvent) or in the editor (FilterEditorKey, FilterInputMethod via the delegate);
 * keyFiltered marks events already filtered.
 */
#include "app/grid/GridView.h"

#include "app/grid/GridItemDelegate.h"
#include "app/grid/GridTableModel.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>

namespace {

// The character a key press types, or 0 for keys that type nothing: navigation, Enter,
// Tab, Escape, Delete and shortcuts (Ctrl or Meta without the AltGr combination).
// Backspace counts as typed, as it does for a text field.
char32_t TypedCharacter(const QKeyEvent& event) {
    // Read as UCS-4, so a character outside the basic plane is a single value.
    const QVector<uint> text = event.text().toUcs4();
    if (text.isEmpty())
        return 0;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    // Ctrl+C gives 0, while a character typed with Ctrl and Alt together still counts as typed.
    if ((modifiers & (Qt::ControlModifier | Qt::MetaModifier)) && !(modifiers & Qt::AltModifier))
        return 0;
    const char32_t typed = text.first();
    // Only the first character counts; Backspace passes although it is not printable.
    return typed == U'\b' || QChar::isPrint(typed) ? typed : 0;
}

// Keeps the key, modifiers and repeat data and replaces only the text, so the filtered character
// travels in an otherwise unchanged event.
QKeyEvent WithCharacter(const QKeyEvent& event, char32_t character) {
    return QKeyEvent(event.type(), event.key(), event.modifiers(), QString::fromUcs4(&character, 1),
                     event.isAutoRepeat(), static_cast<ushort>(event.count()));
}

} // namespace

GridView::GridView(QWidget* parent) : QTableView(parent), table(std::make_unique<GridTableModel>(grid)) {
    setModel(table.get());
    // Parented to the view, which deletes it.
    setItemDelegate(new GridItemDelegate(*this, this));
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(true);
    setCornerButtonEnabled(false);
    // The vertical header stays hidden, but its sections still carry the row heights.
    verticalHeader()->hide();
    for (QHeaderView* header : {horizontalHeader(), verticalHeader()}) {
        // Sizes come from the grid only: users cannot drag them, and a minimum of 1 keeps small
        // grid sizes as given.
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setMinimumSectionSize(1);
        header->setHighlightSections(false);
        header->setSectionsClickable(false);
    }

    connect(table.get(), &GridTableModel::CurrentCellChanged, this, [this] { ShowGridCurrentCell(); });
    connect(table.get(), &GridTableModel::ColumnWidthChanged, this,
            [this](int col) { ApplyColumnWidth(col); });
    connect(table.get(), &GridTableModel::RowHeightChanged, this, [this](int row) { ApplyRowHeight(row); });
    connect(table.get(), &GridTableModel::LayoutChanged, this, [this] { ApplyGridLook(); });
    // After rows or columns come or go, every size is reapplied and the current index is matched
    // to the grid again.
    connect(table.get(), &GridTableModel::StructureChanged, this, [this] {
        ApplyGridGeometry();
        ShowGridCurrentCell();
    });
    ApplyGridLook();
    ShowGridCurrentCell();
}

// The view lets go of the item model first; the item model then unhooks itself from the grid
// before the grid goes.
GridView::~GridView() {
    setModel(nullptr);
}

void GridView::ApplyGridLook() {
    const GridSettings& settings = grid.Settings();
    const QPalette standard;
    QPalette look = palette();
    // The selection keeps its colours when the grid loses the focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        look.setColor(group, QPalette::Base, GridTableModel::ToQColor(settings.color, standard));
        look.setColor(group, QPalette::Highlight,
                      GridTableModel::ToQColor(settings.selectionColor, standard));
        look.setColor(group, QPalette::HighlightedText,
                      GridTableModel::ToQColor(settings.selectionFontColor, standard));
    }
    setPalette(look);
    const QColor lines = GridTableModel::ToQColor(settings.gridLineColor, standard);
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }").arg(lines.name()));
    // QTableView has a single switch for grid lines, so either line option shows both.
    setShowGrid((settings.options & (GridOptions::VertLine | GridOptions::HorzLine)) != 0);
    setWordWrap(settings.wordWrap);
    ApplyGridGeometry();
}

// The first fixed row is the horizontal header; the table's own row 0 then stays hidden.
void GridView::ApplyGridGeometry() {
    const bool header = grid.FixedRows() >= 1;
    horizontalHeader()->setVisible(header);
    verticalHeader()->setDefaultSectionSize(grid.DefaultRowHeight());
    for (int row = 0; row < grid.RowCount(); ++row) {
        // Row 0 is hidden only while the header shows it, so it never appears twice.
        setRowHidden(row, header && row == 0);
        ApplyRowHeight(row);
    }
    for (int col = 0; col < grid.ColCount(); ++col)
        ApplyColumnWidth(col);
}

void GridView::ApplyColumnWidth(int col) {
    if (col >= 0 && col < grid.ColCount())
        horizontalHeader()->resizeSection(col, grid.ColWidth(col));
}

void GridView::ApplyRowHeight(int row) {
    if (row < 0 || row >= grid.RowCount())
        return;
    verticalHeader()->resizeSection(row, grid.RowHeight(row));
    // The header stands in for row 0, so it takes that row's height.
    if (row == 0)
        horizontalHeader()->setFixedHeight(grid.RowHeight(0));
}

void GridView::ShowGridCurrentCell() {
    const int col = grid.Col();
    const int row = grid.Row();
    // A -1 from the grid in either coordinate means no current cell, and the selection is then
    // cleared.
    const QModelIndex wanted = col >= 0 && row >= 0 ? table->index(row, col) : QModelIndex();
    if (wanted == currentIndex())
        return;
    // followingGrid stays set while the selection moves, so currentChanged does not write the move
    // back into the grid.
    const QScopedValueRollback<bool> following(followingGrid, true);
    if (wanted.isValid())
        selectionModel()->setCurrentIndex(wanted, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->clear();
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // While rows or columns come and go the grid decides where its current cell ends up.
    if (followingGrid || table->Changing() || !current.isValid())
        return;
    grid.SetCurrentCell(current.column(), current.row());
}

void GridView::ScrollToTopRow(int row) {
    // Rows just added count only once the view has laid them out: before, the scroll range
    // stops short of them.
    doItemsLayout();
    // The grid's current column, or 0 when it has none.
    const QModelIndex index = table->index(row, std::max(grid.Col(), 0));
    if (index.isValid())
        scrollTo(index, QAbstractItemView::PositionAtTop);
}

// KeyFilter may change the character, or set it to 0 to swallow it. An exception leaves key at
// whatever value the filter had written before throwing.
char32_t GridView::FilterCharacter(char32_t typed) const {
    char32_t key = typed;
    if (KeyFilter) {
        try {
            KeyFilter(key);
        } catch (...) {
            // The grid goes on with the character as the filter left it.
        }
    }
    return key;
}

void GridView::keyPressEvent(QKeyEvent* event) {
    // While editing, keys go to the editor and are filtered there through the delegate.
    if (state() != EditingState) {
        if (HandleCommandKey(event))
            return;
        if (const char32_t typed = TypedCharacter(*event)) {
            // A character that passes opens the cell editor and goes on into it (Backspace
            // then empties it); it is filtered only once on its way.
            if (const char32_t key = FilterCharacter(typed)) {
                // keyFiltered stays set while the editor opens and takes the event, so
                // FilterEditorKey lets it through unfiltered.
                const QScopedValueRollback<bool> filtered(keyFiltered, true);
                QKeyEvent passed = WithCharacter(*event, key);
                edit(currentIndex(), AnyKeyPressed, &passed);
            }
            // Characters the filter swallows are still accepted, so no editor opens and the base
            // view does not act on them.
            event->accept();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

// Returns true when the editor must not get the event as is: the filter either swallowed the
// character or changed it and sent a replacement. For example, a filter that turns 'a' into 'A'
// sends an 'A' event, which comes back through the delegate with keyFiltered set and passes.
bool GridView::FilterEditorKey(QObject* editor, QKeyEvent* event) {
    if (keyFiltered)
        return false;
    const char32_t typed = TypedCharacter(*event);
    if (typed == 0)
        return false;
    const char32_t key = FilterCharacter(typed);
    if (key == typed)
        return false;
    if (key != 0) {
        const QScopedValueRollback<bool> filtered(keyFiltered, true);
        QKeyEvent changed = WithCharacter(*event, key);
        QCoreApplication::sendEvent(editor, &changed);
    }
    return true;
}

// Text composed by an input method is typed too: each of its characters passes the filter.
void GridView::FilterInputMethod(QInputMethodEvent* event) {
    if (keyFiltered || event->commitString().isEmpty())
        return;
    std::u32string kept;
    for (const uint typed : event->commitString().toUcs4())
        if (const char32_t key = FilterCharacter(typed))
            kept += key;
    // The commit string is cut down to the kept, possibly changed characters, with the same
    // replacement range.
    event->setCommitString(QString::fromUcs4(kept.data(), static_cast<int>(kept.size())),
                           event->replacementStart(), event->replacementLength());
}

void GridView::inputMethodEvent(QInputMethodEvent* event) {
    if (state() == EditingState) {
        QTableView::inputMethodEvent(event);
        return;
    }
    FilterInputMethod(event);
    // With nothing left to commit and no composition in progress, the event is ignored and no
    // editor opens.
    if (event->commitString().isEmpty() && event->preeditString().isEmpty()) {
        event->ignore();
        return;
    }
    // The composition opens the editor and goes on into it, as a typed character does.
    if (edit(currentIndex(), AnyKeyPressed, event) && state() == EditingState) {
        const QScopedValueRollback<bool> filtered(keyFiltered, true);
        QCoreApplication::sendEvent(focusWidget(), event);
    }
}

// Copy, Cut and Paste are always consumed, even with their option off, so the base view never acts
// on them. Delete and Enter count only without modifiers other than the keypad one, and false
// leaves the key to the caller.
bool GridView::HandleCommandKey(QKeyEvent* event) {
    const std::uint32_t options = grid.Settings().options;
    const auto handled = [event](bool allowed, const std::function<void()>& action) {
        if (allowed)
            action();
        event->accept();
        return true;
    };
    if (event->matches(QKeySequence::Copy))
        return handled(options & GridOptions::Copy, [this] { CopyToClipboard(); });
    if (event->matches(QKeySequence::Cut))
        return handled(options & GridOptions::Cut, [this] { CutToClipboard(); });
    if (event->matches(QKeySequence::Paste))
        return handled(options & GridOptions::Paste, [this] { PasteFromClipboard(); });
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Delete:
        return handled(options & GridOptions::ClearCellOnDel, [this] { ClearSelectedCells(); });
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on whatever the options say, as Tab does.
        return handled(true, [this] { MoveOn(MoveNext); });
    default:
        return false;
    }
}

// Enter and Tab in the cell editor commit it and move on without opening the next cell's editor.
void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
        QTableView::closeEditor(editor, hint);
        return;
    }
    // NoHint keeps the base view from opening the next cell's editor; MoveOn then only moves the
    // current cell.
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    MoveOn(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious);
}

// Does nothing unless an editor is open at the current index.
void GridView::CommitOpenEditor() {
    if (state() != QAbstractItemView::EditingState)
        return;
    QWidget* editor = indexWidget(currentIndex());
    if (editor == nullptr)
        return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void GridView::MoveOn(CursorAction action) {
    const QModelIndex next = moveCursor(action, Qt::NoModifier);
    if (next.isValid())
        selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
}

// Gives the bounding box of all selected indexes, which under ContiguousSelection is normally the
// selection itself. With nothing selected, it falls back to the current cell and returns false
// only when that cell is missing or fixed.
bool GridView::SelectedRange(int& left, int& top, int& right, int& bottom) const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        const QModelIndex current = currentIndex();
        if (!current.isValid() || grid.IsFixedCell(current.column(), current.row()))
            return false;
        left = right = current.column();
        top = bottom = current.row();
        return true;
    }
    left = top = INT_MAX;
    right = bottom = -1;
    for (const QModelIndex& index : selected) {
        left = std::min(left, index.column());
        right = std::max(right, index.column());
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
    }
    return true;
}

void GridView::CopyToClipboard() const {
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!SelectedRange(left, top, right, bottom))
        return;
    QStringList lines;
    // Display text, not edit text, goes out: rows are joined by line ends and cells by tabs.
    for (int row = top; row <= bottom; ++row) {
        QStringList cells;
        for (int col = left; col <= right; ++col)
            cells.append(QString::fromStdString(grid.DisplayText(col, row)));
        lines.append(cells.join(QLatin1Char('\t')));
    }
    QGuiApplication::clipboard()->setText(lines.join(QLatin1Char('\n')));
}

void GridView::CutToClipboard() {
    // Clearing skips fixed cells, so a cut copies them but leaves them in place.
    CopyToClipboard();
    ClearSelectedCells();
}

void GridView::ClearSelectedCells() {
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!SelectedRange(left, top, right, bottom))
        return;
    for (int row = top; row <= bottom; ++row)
        for (int col = left; col <= right; ++col)
            if (!grid.IsFixedCell(col, row))
                grid.SetCell(col, row, CellValue{});
}

// The clipboard's rows and tab-separated cells land from the top left selected cell on, each
// committed as if typed; what falls outside the grid is dropped.
void GridView::PasteFromClipboard() {
    int left = 0, top = 0, right = 0, bottom = 0;
    if (!SelectedRange(left, top, right, bottom))
        return;
    QString text = QGuiApplication::clipboard()->text();
    // Line ends are unified and one trailing line end is dropped, so "1\t2\r\n3\t4\r\n" gives two
    // rows of two cells rather than a third, empty row.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return;
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Pasting starts at the selection's top left whatever the selection's size, and skips fixed
    // cells.
    for (int line = 0; line < lines.size() && top + line < grid.RowCount(); ++line) {
        const QStringList cells = lines[line].split(QLatin1Char('\t'));
        for (int cell = 0; cell < cells.size() && left + cell < grid.ColCount(); ++cell)
            if (!grid.IsFixedCell(left + cell, top + line))
                grid.SetCellFromText(left + cell, top + line, cells[cell].toStdString());
    }
}
