/*
 * Drives the main window's profile grid with real key presses and button clicks: the header
 * layout, centred segment columns, which characters each column accepts, Backspace, display
 * formats, adding and deleting rows, and saving a value still in an open editor at close. SetUp
 * sends COM1 to a path that does not exist and answers the port messages while the window shows.
 * It then switches to the profile page and waits until the grid has keyboard focus, because typed
 * keys go to the focused widget. GridModel takes (column, row) and the Qt model index takes (row,
 * column); MakeCurrent checks that the two agree.
 */
#include "app/support/AppTestSupport.h"

#include "app/grid/GridItemDelegate.h"
#include "app/grid/GridView.h"
#include "app/window/Form1.h"
#include "app/window/ProfilePage.h"
#include "profile/GridFile.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The window shown on its profile page with the grid focused. COM1 is not there; the port
// message at start-up is answered.
class Form1ProfileTest : public testing::Test {
protected:
    void SetUp() override {
        folder.Write("thermograph.INI", "[Ports]\r\nCOM1=" + folder.File("no-such-port") + "\r\n");
        form = std::make_unique<TForm1>(AppFiles::InFolder(folder.Path(), folder.Path()));
        {
            // AnyNumber lets show() pass however many port messages appear; answering stops when
            // the scope ends.
            ModalBoxAnswer portMessage(QMessageBox::Ok, ModalBoxAnswer::Expect::AnyNumber);
            form->show();
        }
        Find<QTabWidget>(*form, "pgcSetting")->setCurrentWidget(Find<ProfilePage>(*form, "ts2"));
        form->activateWindow();
        Find<GridView>(*form, "Grid")->setFocus();
        // Focus can arrive only after setFocus returns, through the event loop, and without it the
        // key tests would type into nothing.
        ASSERT_TRUE(
            WaitUntil([this] { return QApplication::focusWidget() == Find<GridView>(*form, "Grid"); }));
    }

    GridModel& Grid() const { return Find<GridView>(*form, "Grid")->Model(); }

    void MakeCurrent(int col, int row) {
        Grid().SetCurrentCell(col, row);
        // The view's current index must follow the model's current cell, or the typed keys would
        // land in another cell.
        ASSERT_EQ(Find<GridView>(*form, "Grid")->currentIndex(),
                  Find<GridView>(*form, "Grid")->model()->index(row, col));
    }

    // The open cell editor is a QLineEdit holding focus; any other focused widget gives null.
    QLineEdit* Editor() const { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    void CloseEditor() {
        // Escape drops the editor's text without saving it. The assert then checks that focus went
        // back to the grid, so the next key starts on a closed cell.
        if (Editor() != nullptr)
            Press(Qt::Key_Escape);
        ASSERT_EQ(QApplication::focusWidget(), Find<GridView>(*form, "Grid"));
    }

    std::vector<std::string> LineNames() const {
        std::vector<std::string> names;
        // Row 0 is the header row holding LineName, so the names start at row 1.
        for (int row = 1; row < Grid().RowCount(); ++row)
            names.push_back(Grid().DisplayText(0, row));
        return names;
    }

    TempFolder folder;
    std::unique_ptr<TForm1> form;
};

TEST_F(Form1ProfileTest, StartUpLaysOutTheHeaderRowAndColumns) {
    const QAbstractItemModel* model = Find<GridView>(*form, "Grid")->model();
    QStringList headers;
    for (int col = 0; col < model->columnCount(); ++col)
        headers.append(model->headerData(col, Qt::Horizontal).toString());
    EXPECT_EQ(headers.join(' '), "LineName Rap-r1 Tem-l1 Tim-d1 Rap-r2 Tem-l2 Tim-d2 Rap-r3 Tem-l3 Tim-d3 "
                                 "Rap-r4 Tem-l4 Tim-d4 Rap-r5 Tem-l5 Tim-d5 Rap-r6 Tem-l6 Tim-d6 "
                                 "Rap-r7 Tem-l7 Tim-d7 Rap-r8 Tem-l8 Tim-d8");
    // Column 0, the names, is 100 wide; the 24 segment columns, eight groups of three, are 60
    // each.
    EXPECT_EQ(Find<GridView>(*form, "Grid")->columnWidth(0), 100);
    for (int col = 1; col < 25; ++col)
        EXPECT_EQ(Find<GridView>(*form, "Grid")->columnWidth(col), 60) << col;
    EXPECT_EQ(Find<GridView>(*form, "Grid")->horizontalHeader()->height(), 20);
    // The header row plus four empty lines.
    EXPECT_EQ(Grid().RowCount(), 5);
    EXPECT_EQ(LineNames(), std::vector<std::string>(4, ""));
}

// The delegate's own preparation of a cell for drawing: the alignment the view really draws with.
class DrawnCell : public GridItemDelegate {
public:
    explicit DrawnCell(GridView& view) : GridItemDelegate(view) {}
    // Calling initStyleOption from a subclass gives the alignment that the cell is painted with,
    // rather than what the model alone reports.
    Qt::Alignment Alignment(const QModelIndex& index) const {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option.displayAlignment;
    }
};

TEST_F(Form1ProfileTest, SegmentCellsAndTheirHeadersDrawCentred) {
    const QAbstractItemModel* model = Find<GridView>(*form, "Grid")->model();
    const DrawnCell drawn(*Find<GridView>(*form, "Grid"));
    for (int col = 1; col < 25; ++col) {
        // Only the horizontal bits are compared, so the vertical alignment may be anything.
        EXPECT_EQ(drawn.Alignment(model->index(1, col)) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << col;
        // The header reads the alignment as QHeaderView::paintSection does.
        const auto header =
            Qt::Alignment(model->headerData(col, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        EXPECT_EQ(header & Qt::AlignHorizontal_Mask, Qt::AlignHCenter) << col;
    }
    // The name column stays left-aligned.
    EXPECT_EQ(drawn.Alignment(model->index(1, 0)) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

// One column's key rules: characters that open the editor and enter it, characters that are
// swallowed, and whether Backspace opens an editor on a closed cell.
struct KeyCase {
    int col;
    const char* passing;
    const char* discarded;
    bool backspacePasses;
};

// Names each case by its column in gtest's output instead of a dump of its bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << "column " << c.col;
}

class Form1KeyFilterTest : public Form1ProfileTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(Form1KeyFilterTest, TypedIntoTheCell) {
    const KeyCase& c = GetParam();
    // Each passing character, typed on a closed cell, must open the editor with that character as
    // its only text. The editor is then closed without saving.
    for (const QChar typed : QString(c.passing)) {
        MakeCurrent(c.col, 1);
        Type(typed);
        ASSERT_NE(Editor(), nullptr) << "'" << typed.toLatin1() << "' opens no editor in column " << c.col;
        EXPECT_EQ(Editor()->text(), QString(typed));
        CloseEditor();
    }
    for (const QChar typed : QString(c.discarded)) {
        MakeCurrent(c.col, 1);
        Type(typed);
        EXPECT_EQ(Editor(), nullptr) << "'" << typed.toLatin1() << "' opens an editor in column " << c.col;
        CloseEditor();
    }
    MakeCurrent(c.col, 1);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Editor() != nullptr, c.backspacePasses) << "Backspace in column " << c.col;
}

TEST_P(Form1KeyFilterTest, TypedIntoTheOpenEditor) {
    const KeyCase& c = GetParam();
    MakeCurrent(c.col, 1);
    // A typed "1" opens the editor first. Passing and discarded characters are then typed into it,
    // and only the passing ones may be added to its text.
    Type("1");
    ASSERT_NE(Editor(), nullptr);
    QString expected = "1";
    for (const QChar typed : QString(c.passing) + c.discarded) {
        Type(typed);
        if (QString(c.passing).contains(typed))
            expected += typed;
        EXPECT_EQ(Editor()->text(), expected) << "after '" << typed.toLatin1() << "' in column " << c.col;
    }
    Press(Qt::Key_Backspace);
    if (c.backspacePasses)
        expected.chop(1);
    EXPECT_EQ(Editor()->text(), expected) << "after Backspace in column " << c.col;
}

// Column 0, the names, takes anything, including a character outside ASCII. The first column of
// each group takes a digit, '.' and '-', while the next two take digits only: column 2 refuses
// '.', '-' and letters, and column 3 refuses 'e'.
INSTANTIATE_TEST_SUITE_P(Columns, Form1KeyFilterTest,
                         testing::Values(KeyCase{0, "5.-aZ温", "", true}, KeyCase{1, "5.-", "aZ+,", true},
                                         KeyCase{2, "5", ".-aZ", true}, KeyCase{3, "0", ".-e", true},
                                         KeyCase{4, ".-9", "a ", true}, KeyCase{22, "7-.", "x", true},
                                         KeyCase{23, "8", "-", true}, KeyCase{24, "3", ".", true}));

// Backspace edits a segment value as it does any text.
TEST_F(Form1ProfileTest, BackspaceCorrectsATypedSegmentValue) {
    // In each of columns 1 to 3, "251", then Backspace, then "0" and Return stores 250: Backspace
    // removes the last digit typed.
    for (const int col : {1, 2, 3}) {
        MakeCurrent(col, 1);
        Type("251");
        Press(Qt::Key_Backspace);
        Type("0");
        Press(Qt::Key_Return);
        EXPECT_EQ(Grid().Cell(col, 1), CellValue::FromDouble(250)) << "column " << col;
    }
}

TEST_F(Form1ProfileTest, WithoutAFixedRowTheHeaderRowTakesAnything) {
    // With only the header row left, row 0 becomes an ordinary cell. Column 2, which refuses
    // letters on row 1, accepts "a" here.
    Grid().SetRowCount(1);
    ASSERT_EQ(Grid().Row(), 0);
    MakeCurrent(2, 0);
    Type("a");
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->text(), "a");
}

TEST_F(Form1ProfileTest, TypedValuesShowInTheColumnFormat) {
    MakeCurrent(1, 1);
    Type("1.5");
    Press(Qt::Key_Return);
    MakeCurrent(2, 1);
    Type("150");
    Press(Qt::Key_Return);
    const QAbstractItemModel* model = Find<GridView>(*form, "Grid")->model();
    // Column 1 shows two decimals (1.5 as 1.50) and column 2 shows none, while the stored value
    // stays the number 1.5.
    EXPECT_EQ(model->index(1, 1).data().toString(), "1.50");
    EXPECT_EQ(model->index(1, 2).data().toString(), "150");
    EXPECT_EQ(Grid().Cell(1, 1), CellValue::FromDouble(1.5));
}

TEST_F(Form1ProfileTest, AddRowAppendsAnEmptyRowAndKeepsTheSelection) {
    // Names the last row so the test can see the new row goes after it and leaves it unchanged.
    Grid().SetCell(0, 4, CellValue::FromText("last"));
    MakeCurrent(2, 3);
    Find<QPushButton>(*form, "btnAdd")->click();
    EXPECT_EQ(Grid().RowCount(), 6);
    for (int col = 0; col < Grid().ColCount(); ++col)
        EXPECT_TRUE(Grid().Cell(col, 5).IsEmpty()) << col;
    EXPECT_EQ(Grid().DisplayText(0, 4), "last");
    EXPECT_EQ(Grid().Col(), 2);
    EXPECT_EQ(Grid().Row(), 3);
    // Exactly one cell, row 3 column 2, stays selected.
    EXPECT_EQ(Find<GridView>(*form, "Grid")->selectionModel()->selectedIndexes(),
              QModelIndexList{Find<GridView>(*form, "Grid")->model()->index(3, 2)});
}

TEST_F(Form1ProfileTest, AnAddedRowIsScrolledIntoView) {
    MakeCurrent(2, 1);
    for (int added = 1; added <= 12; ++added) {
        Find<QPushButton>(*form, "btnAdd")->click();
        const int row = Grid().RowCount() - 1;
        const QRect cell =
            Find<GridView>(*form, "Grid")->visualRect(Find<GridView>(*form, "Grid")->model()->index(row, 2));
        // Each new last row must lie wholly inside the viewport right after its click.
        EXPECT_TRUE(Find<GridView>(*form, "Grid")->viewport()->rect().contains(cell)) << "row " << row;
    }
    EXPECT_EQ(Grid().Row(), 1) << "the selection stays";
}

class Form1DeleteRowTest : public Form1ProfileTest {
protected:
    void SetUp() override {
        Form1ProfileTest::SetUp();
        // Names rows 1 to 4 as P1 to P4 and makes row 2 (P2) current; that is the row the delete
        // button acts on.
        for (int row = 1; row < 5; ++row)
            Grid().SetCell(0, row, CellValue::FromText("P" + std::to_string(row)));
        MakeCurrent(3, 2);
    }
};

TEST_F(Form1DeleteRowTest, CancelKeepsTheTable) {
    ModalBoxAnswer answer(QMessageBox::Cancel);
    Find<QPushButton>(*form, "btnDel")->click();
    const ModalBoxAnswer::Box box = answer.Only();
    EXPECT_EQ(box.Title, "警告");
    EXPECT_EQ(box.Text, "Your want to delete data ");
    EXPECT_EQ(box.Icon, QMessageBox::Warning);
    EXPECT_EQ(box.Buttons, (QList<QMessageBox::StandardButton>{QMessageBox::Ok, QMessageBox::Cancel}));
    EXPECT_EQ(LineNames(), (std::vector<std::string>{"P1", "P2", "P3", "P4"}));
}

TEST_F(Form1DeleteRowTest, EnterAnswersCancel) {
    bool answered = false;
    QTimer poll;
    // A timer polls every 10 ms for the box, because the click blocks until the box closes.
    // answered is set only if Return closed it.
    QObject::connect(&poll, &QTimer::timeout, [&answered] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            QTest::keyClick(box, Qt::Key_Return);
            answered = !box->isVisible();
        }
    });
    poll.start(10);
    Find<QPushButton>(*form, "btnDel")->click();
    EXPECT_TRUE(answered);
    // All five rows remain, so Return did not delete anything.
    EXPECT_EQ(Grid().RowCount(), 5);
}

TEST_F(Form1DeleteRowTest, OkRemovesTheCurrentRow) {
    ModalBoxAnswer answer(QMessageBox::Ok);
    Find<QPushButton>(*form, "btnDel")->click();
    // P2 is gone. The current row stays at row 2, which now holds P3, in the same column 3.
    EXPECT_EQ(LineNames(), (std::vector<std::string>{"P1", "P3", "P4"}));
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(Find<GridView>(*form, "Grid")->currentIndex(),
              Find<GridView>(*form, "Grid")->model()->index(2, 3));
}

TEST_F(Form1DeleteRowTest, AOneRowGridStaysAsItIs) {
    Grid().SetRowCount(1);
    ModalBoxAnswer answer(QMessageBox::Ok);
    Find<QPushButton>(*form, "btnDel")->click();
    // The question is still asked, but a grid that holds only the header row keeps that row.
    answer.Only();
    EXPECT_EQ(Grid().RowCount(), 1);
    EXPECT_EQ(Grid().DisplayText(0, 0), "LineName");
}

// A value still in the open cell editor belongs to the table that the close saves: closing by the
// close box or Alt+F4 does not move the focus out of the editor first, as the Exit button does.
TEST_F(Form1ProfileTest, AValueStillInTheCellEditorIsSavedAtClose) {
    MakeCurrent(1, 2);
    Type("7.25");
    ASSERT_NE(Editor(), nullptr);
    // close() must commit the open editor before it saves. Both the model and a fresh load of
    // thermograph.dt are checked for the value.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(Grid().Cell(1, 2), CellValue::FromDouble(7.25));
    GridModel saved;
    ASSERT_TRUE(LoadGridFile(saved, folder.File("thermograph.dt")));
    EXPECT_EQ(saved.Cell(1, 2), CellValue::FromDouble(7.25));
}

} // namespace
