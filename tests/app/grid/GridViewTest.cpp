/*
 * Exercises GridView, the table widget over a GridModel, through real key presses, typed text and
 * input-method events on a shown window. The fixture lays the grid out with ApplyProfileLayout and
 * waits until the view has focus, because key events only reach the focused widget. Each test
 * checks both sides: the grid's state through GridModel (Cell, Col, Row) and what is drawn through
 * the view's model data. The view's KeyFilter hook, when set, gets each typed character by
 * reference and can replace it, or set it to 0 to discard it.
 */
#include "app/support/AppTestSupport.h"

#include "app/grid/GridView.h"
#include "profile/ProfileLayout.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A shown, active grid laid out as the window lays out the profile table.
class GridViewTest : public testing::Test {
protected:
    // Without the focus wait, the first Type or Press could arrive before the window is active and
    // reach no widget.
    void SetUp() override {
        ApplyProfileLayout(grid);
        view.resize(700, 200);
        view.show();
        view.activateWindow();
        view.setFocus();
        ASSERT_TRUE(WaitUntil([this] { return QApplication::focusWidget() == &view; }));
    }

    // Takes the column first and then the row, as GridModel does, while the Qt model index takes
    // the row first; the assert checks that both agree.
    void MakeCurrent(int col, int row) {
        grid.SetCurrentCell(col, row);
        ASSERT_EQ(view.currentIndex(), view.model()->index(row, col));
    }

    // Null while no cell editor is open, because focus then stays on the view itself.
    QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    QString Shown(int col, int row) const { return view.model()->index(row, col).data().toString(); }

    GridView view;
    GridModel& grid = view.Model();
};

// Row 0 is the fixed row: it is hidden, its texts appear as the horizontal header, and pressing Up
// from row 1 stays on row 1.
TEST_F(GridViewTest, FixedRowIsTheHeaderAndCannotBeReached) {
    const QAbstractItemModel* model = view.model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "LineName");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Rap-r1");
    EXPECT_EQ(model->headerData(24, Qt::Horizontal).toString(), "Tim-d8");
    EXPECT_TRUE(view.horizontalHeader()->isVisible());
    EXPECT_EQ(view.horizontalHeader()->height(), 20);
    EXPECT_TRUE(view.isRowHidden(0));
    EXPECT_FALSE(model->flags(model->index(0, 3)) & Qt::ItemIsEditable);

    MakeCurrent(3, 1);
    Press(Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 1);
    Press(Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 3);
}

// Column widths and row heights set on the grid must reach the view at once, with no further call.
TEST_F(GridViewTest, SizesAndFontsComeFromTheGrid) {
    EXPECT_EQ(view.columnWidth(0), 100);
    EXPECT_EQ(view.columnWidth(1), 60);
    EXPECT_EQ(view.rowHeight(1), 17);
    grid.SetColWidth(5, 83);
    grid.SetRowHeight(2, 31);
    EXPECT_EQ(view.columnWidth(5), 83);
    EXPECT_EQ(view.rowHeight(2), 31);

    const auto pixels = [this](int col, int row) {
        return qvariant_cast<QFont>(view.model()->index(row, col).data(Qt::FontRole)).pixelSize();
    };
    EXPECT_EQ(pixels(1, 1), 13); // size 10
    EXPECT_EQ(pixels(0, 1), 12); // the line names, size 9
    EXPECT_EQ(qvariant_cast<QFont>(view.model()->headerData(7, Qt::Horizontal, Qt::FontRole)).pixelSize(),
              12);
}

// Typing over a filled cell opens the editor with only the typed character, not the old "7.25";
// Return commits 2.5, which column 1 shows with two decimals, and moves one column right.
TEST_F(GridViewTest, ATypedCharacterOpensTheEditorWithJustThatCharacter) {
    grid.SetCellFromText(1, 2, "7.25");
    MakeCurrent(1, 2);
    Type("2");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "2");
    // The editor's background takes the palette's tooltip base colour.
    EXPECT_EQ(Editor()->palette().color(QPalette::Base), QPalette().color(QPalette::ToolTipBase));
    Type(".5");
    Press(Qt::Key_Return);

    EXPECT_EQ(grid.Cell(1, 2), CellValue::FromDouble(2.5));
    EXPECT_EQ(Shown(1, 2), "2.50");
    EXPECT_EQ(QApplication::focusWidget(), &view);
    EXPECT_EQ(grid.Col(), 2) << "Enter moves on to the next cell";
    EXPECT_EQ(grid.Row(), 2);
}

// Each column has its own display format: column 1 shows two decimals, column 2 whole numbers,
// column 3 rounds 12.6 to 13, column 4 adds the leading zero to -.01, and column 0 keeps text as
// typed.
TEST_F(GridViewTest, CellsShowThroughTheirColumnFormat) {
    struct Case {
        int col;
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {Case{1, "1.5", "1.50"}, Case{2, "150", "150"}, Case{3, "12.6", "13"},
                          Case{4, "-.01", "-0.01"}, Case{0, "Lead free", "Lead free"}}) {
        // Return moved one column on, so each case first makes its own cell current again.
        MakeCurrent(c.col, 1);
        Type(c.typed);
        Press(Qt::Key_Return);
        EXPECT_EQ(Shown(c.col, 1), c.shown) << "typed " << c.typed << " into column " << c.col;
    }
}

// Trace: "x" is discarded and opens no editor; "a" turns into "b" and opens it; "xa" adds only one
// more "b"; Backspace reaches the filter as '\b' and removes one; Left, Delete and Escape never
// reach it.
TEST_F(GridViewTest, EveryTypedCharacterPassesTheKeyFilterOnce) {
    std::u32string seen;
    view.KeyFilter = [&seen](char32_t& key) {
        seen += key;
        if (key == U'x')
            key = 0;
        else if (key == U'a')
            key = U'b';
    };
    MakeCurrent(0, 1);

    Type("x");
    EXPECT_EQ(Editor(), nullptr) << "a discarded character opens nothing";
    Type("a");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "b");
    Type("xa");
    EXPECT_EQ(Editor()->text(), "bb");
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Editor()->text(), "b");
    Press(Qt::Key_Left);
    Press(Qt::Key_Delete);
    Press(Qt::Key_Escape);

    EXPECT_EQ(seen, U"xaxa\b") << "navigation, Delete and Escape are no typed characters";
}

// Once the filter discards '\b', Backspace in an open editor removes nothing.
TEST_F(GridViewTest, BackspaceIsFilteredInTheEditorToo) {
    view.KeyFilter = [](char32_t& key) {
        if (key == U'\b')
            key = 0;
    };
    MakeCurrent(0, 1);
    Type("ab");
    Press(Qt::Key_Backspace);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "ab");
}

// A committed input-method string goes through the filter one character at a time, so the
// non-digit inside "1温2" is dropped and "12" remains.
TEST_F(GridViewTest, ComposedTextPassesTheKeyFilter) {
    view.KeyFilter = [](char32_t& key) {
        if (key < U'0' || key > U'9')
            key = 0;
    };
    MakeCurrent(2, 1);
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("1温2"));
    QApplication::sendEvent(&view, &composed);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "12");
}

// A filter that throws leaves the typed character as it was, and the editor still opens with it.
TEST_F(GridViewTest, FailingKeyFilterLeavesTheCharacter) {
    view.KeyFilter = [](char32_t&) { throw std::runtime_error("filter failed"); };
    MakeCurrent(0, 1);
    Type("q");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "q");
}

// Column 24 is the last one; Tab there commits the editor and wraps to column 0 of the next row,
// and Shift+Tab wraps back again.
TEST_F(GridViewTest, TabMovesBetweenCellsAndCommitsTheEditor) {
    MakeCurrent(23, 1);
    Press(Qt::Key_Tab);
    EXPECT_EQ(grid.Col(), 24);
    Type("42");
    Press(Qt::Key_Tab);
    EXPECT_EQ(grid.Cell(24, 1), CellValue::FromDouble(42));
    EXPECT_EQ(grid.Col(), 0) << "Tab at the row's end goes on in the next row";
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(Editor(), nullptr);
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid.Col(), 24);
    EXPECT_EQ(grid.Row(), 1);
}

// Escape closes the editor without committing, so the cell still shows 200.
TEST_F(GridViewTest, EscapeKeepsTheCellAsItWas) {
    grid.SetCellFromText(2, 3, "200");
    MakeCurrent(2, 3);
    Type("9");
    Press(Qt::Key_Escape);
    EXPECT_EQ(Shown(2, 3), "200");
}

// Shift+Right extends the selection over columns 1 and 2, and Delete empties only those two.
TEST_F(GridViewTest, DeleteClearsTheSelectedCells) {
    for (int col = 1; col <= 3; ++col)
        grid.SetCellFromText(col, 1, std::to_string(col));
    MakeCurrent(1, 1);
    Press(Qt::Key_Right, Qt::ShiftModifier);
    Press(Qt::Key_Delete);
    EXPECT_TRUE(grid.Cell(1, 1).IsEmpty());
    EXPECT_TRUE(grid.Cell(2, 1).IsEmpty());
    EXPECT_EQ(Shown(3, 1), "3");
}

// Copy writes the selection as displayed, with tabs between cells and newlines between rows and no
// trailing newline; pasting at column 23, row 3 then fills columns 23 and 24 of rows 3 and 4 while
// the grid stays at 5 rows.
TEST_F(GridViewTest, CellRangesGoThroughTheClipboardAsTabSeparatedText) {
    grid.SetCellFromText(1, 1, "1.5");
    grid.SetCellFromText(2, 1, "150");
    grid.SetCellFromText(1, 2, "-0.01");
    grid.SetCellFromText(2, 2, "20");
    MakeCurrent(1, 1);
    Press(Qt::Key_Down, Qt::ShiftModifier);
    Press(Qt::Key_Right, Qt::ShiftModifier);
    Press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "1.50\t150\n-0.01\t20");

    MakeCurrent(23, 3);
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.Cell(23, 3), CellValue::FromDouble(1.5));
    EXPECT_EQ(grid.Cell(24, 3), CellValue::FromDouble(150));
    EXPECT_EQ(grid.Cell(23, 4), CellValue::FromDouble(-0.01));
    EXPECT_EQ(grid.RowCount(), 5) << "what falls outside the grid is dropped";

    MakeCurrent(0, 4);
    // The trailing CRLF adds no empty row, and the text lands in column 1 unchanged even though
    // that column holds numbers.
    QApplication::clipboard()->setText("Profile A\tnot a number\r\n");
    Press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.Cell(0, 4), CellValue::FromText("Profile A"));
    EXPECT_EQ(grid.Cell(1, 4), CellValue::FromText("not a number")) << "pasted text is not filtered";

    // Cut copies the cell as shown and then empties it.
    MakeCurrent(2, 1);
    Press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "150");
    EXPECT_TRUE(grid.Cell(2, 1).IsEmpty());
}

// The current cell keeps its indexes when rows are appended and when its own row is deleted, where
// index 2 then holds the former row 3; shrinking to 3 rows pulls it from row 5 to the last row, 2,
// and keeps column 1.
TEST_F(GridViewTest, CurrentCellFollowsTheGridThroughRowChanges) {
    for (int row = 1; row < 5; ++row)
        grid.SetCell(0, row, CellValue::FromText("row " + std::to_string(row)));
    MakeCurrent(2, 2);
    grid.SetRowCount(7);
    EXPECT_EQ(view.currentIndex(), view.model()->index(2, 2)) << "appended rows leave the current cell";
    grid.DeleteRow(2);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(view.currentIndex(), view.model()->index(2, 2));
    EXPECT_EQ(Shown(0, 2), "row 3");
    MakeCurrent(1, 5);
    grid.SetRowCount(3);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(view.currentIndex(), view.model()->index(2, 1));
}

// With no fixed row the header is hidden, and row 0 is visible and editable like any other.
TEST_F(GridViewTest, WithoutAFixedRowRowZeroIsAnOrdinaryRow) {
    grid.SetFixedRows(0);
    EXPECT_FALSE(view.horizontalHeader()->isVisible());
    EXPECT_FALSE(view.isRowHidden(0));
    MakeCurrent(1, 0);
    Type("3");
    Press(Qt::Key_Return);
    EXPECT_EQ(grid.Cell(1, 0), CellValue::FromDouble(3));
}

// rowAt(0) is the row at the viewport's top edge, so row 40 must be the first one visible.
TEST_F(GridViewTest, ScrollToTopRowPutsTheRowUnderTheHeader) {
    grid.SetRowCount(60);
    grid.SetCurrentCell(0, 40);
    view.ScrollToTopRow(40);
    EXPECT_EQ(view.rowAt(0), 40);
}

} // namespace
