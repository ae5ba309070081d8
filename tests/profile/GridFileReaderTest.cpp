/*
 * Drives LoadGridFile over small hand-written table files and checks what the grid holds
 * afterwards and what errors say. Each fixture writes its text into table.dt in a fresh temporary
 * folder through Load, so the bytes, CR LF included, reach the reader unchanged. Sections and keys
 * match in any case. A value line is "col row=" followed by a three-character type code and the
 * value text, e.g. "0041.5" gives the single 1.5 and "100x" the text "x". A bad value throws after
 * keeping what earlier lines set, with a message that starts "path, line N: [Section] line: ".
 */
#include "ProfileGrids.h"
#include "ProfileTestFiles.h"
#include "base/Exception.h"
#include "base/FormatSettings.h"
#include "profile/GridFile.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

class GridFileReader : public ::testing::Test {
protected:
    // Reals are parsed with the program's decimal separator, so it is fixed to '.' before each
    // test in case another test left ',' set.
    void SetUp() override { SetDecimalSeparator('.'); }

    // Loads a file of the given text (lines joined with CR LF) into grid.
    bool Load(const std::string& text) {
        // The text is written as bytes, so the line ends given are the ones the reader sees; any
        // exception from the reader passes straight to the test.
        WriteFileBytes(path, text);
        return LoadGridFile(grid, path);
    }

    TempFolder folder;
    // Declared after folder because members initialize in declaration order and this initializer
    // calls folder.File.
    const std::string path = folder.File("table.dt");
    GridModel grid;
};

TEST_F(GridFileReader, AMissingOrUnreadableFileLeavesTheGridUnchanged) {
    grid.SetCell(0, 1, CellValue::FromText("kept"));
    EXPECT_FALSE(LoadGridFile(grid, folder.File("missing.dt")));
    // A folder given as the file is refused the same way as a missing file.
    EXPECT_FALSE(LoadGridFile(grid, folder.Path().string()));
    EXPECT_EQ(grid.Cell(0, 1), CellValue::FromText("kept"));
    // Five is the row count a fresh GridModel starts with, and neither failed load touches it.
    EXPECT_EQ(grid.RowCount(), 5);
}

TEST_F(GridFileReader, AFileWithoutAGridSectionTakesTheDefaults) {
    // Without an About the file is of format version 0, whose cells are sections of their own.
    ASSERT_TRUE(Load("[1 1]\r\n0=x\r\n"));
    EXPECT_EQ(grid.ColCount(), 5);
    EXPECT_EQ(grid.RowCount(), 5);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.DefaultColWidth(), 64);
    EXPECT_EQ(grid.DefaultRowHeight(), 18);
    EXPECT_FALSE(grid.Settings().showHint);
    EXPECT_EQ(grid.Settings().fixedColor, Colors::ButtonFace);
    EXPECT_EQ(grid.Settings().editColor, Colors::Window);
    // Only the bits other than the two automatic row height options are held to the default value.
    EXPECT_EQ(grid.Settings().options &
                  ~(GridOptions::AutoIncreaseRowHeights | GridOptions::AutoDecreaseRowHeights),
              244288735u & ~(GridOptions::AutoIncreaseRowHeights | GridOptions::AutoDecreaseRowHeights));
    EXPECT_EQ(grid.Settings().sortIndicatorColor, Colors::ButtonFace);
    EXPECT_EQ(grid.Cell(1, 1), CellValue::FromText("x"));
    // The current cell lands on the first cell past the one fixed column and the one fixed row.
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(GridFileReader, ReadsSectionsAndKeysInAnyCase) {
    ASSERT_TRUE(Load(
        "[grid]\r\nabout=v3.3.0.20 x\r\nABSOLUTEROWCOUNT=3\r\nabsolutecolcount=25\r\nabsolutefixedcols=0\r\n"
        "[VALUE]\r\n0 2=100small\r\n"));
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.ColCount(), 25);
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_EQ(grid.Cell(0, 2), CellValue::FromText("small"));
}

TEST_F(GridFileReader, LoadingReplacesEverythingInTheGrid) {
    // Whatever ApplyProfileLayout and SetCell put in the grid is expected gone after the load,
    // back at the defaults.
    ApplyProfileLayout(grid);
    grid.SetCell(5, 3, CellValue::FromDouble(1));
    ASSERT_TRUE(Load("[Grid]\r\nAbout=v3.3.0.20 x\r\nAbsoluteColCount=25\r\nAbsoluteFixedCols=0\r\n"
                     "[Value]\r\n0 1=100only\r\n"));
    EXPECT_TRUE(grid.Cell(5, 3).IsEmpty());
    EXPECT_TRUE(grid.Cell(3, 0).IsEmpty());
    EXPECT_EQ(grid.ColumnFormat(1), "");
    EXPECT_EQ(grid.ColWidth(0), 64);
    EXPECT_FALSE(grid.ColumnOwnSettings(0).font.has_value());
    EXPECT_EQ(grid.Cell(0, 1), CellValue::FromText("only"));
}

TEST_F(GridFileReader, AValueThatDoesNotConvertEndsTheLoadKeepingWhatCameBefore) {
    try {
        Load("[Grid]\r\nAbout=v3.3.0.20 "
             "x\r\nAbsoluteRowCount=2\r\nAbsoluteColCount=25\r\nAbsoluteFixedCols=0\r\n"
             "[Col.Width]\r\n0=90\r\n[Value]\r\n1 1=0041.5\r\n2 1=005abc\r\n3 1=0132\r\n");
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_NE(error.Message().find("2 1=005abc"), std::string::npos) << error.Message();
        EXPECT_NE(error.Message().find("'abc'"), std::string::npos) << error.Message();
        // rfind with a start of 0 can only match at position 0, so this checks how the message
        // begins.
        EXPECT_EQ(error.Message().rfind(path + ", line 10: [Value] 2 1=005abc: 'abc'", 0), 0u)
            << error.Message();
    }
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.ColWidth(0), 90);
    EXPECT_EQ(grid.Cell(1, 1), CellValue::FromSingle(1.5f));
    // The failing cell stays empty, and so does the cell on the line after it, so reading stops at
    // the bad line.
    EXPECT_TRUE(grid.Cell(2, 1).IsEmpty());
    EXPECT_TRUE(grid.Cell(3, 1).IsEmpty());
}

// Texts beyond a double's or a single's range: below the smallest value they read as the nearest
// value; above the largest, up to that value's written text, as the largest; larger ones are refused.
TEST_F(GridFileReader, NumbersAtTheEndsOfTheirRangeFollowOneRule) {
    const std::string header = "[Grid]\r\nAbout=v3.3.0.20 x\r\nAbsoluteRowCount=2\r\nAbsoluteColCount=25\r\n"
                               "AbsoluteFixedCols=0\r\n[Value]\r\n";
    // Line by line: the largest double's 15-digit text reads as that double and -1E-400 as
    // negative zero. 3.4028235E38 reads as the largest single and 1E-50 as a single zero, and the
    // large text again as a date. 922337203685477.5807 reads as a currency of 9223372036854775807
    // units, the largest 64-bit integer at four decimal places.
    ASSERT_TRUE(Load(header + "1 1=0051.79769313486232E308\r\n2 1=005-1E-400\r\n3 1=0043.4028235E38\r\n"
                              "4 1=004-3.4028235E38\r\n5 1=0041E-50\r\n6 1=0071.79769313486232E308\r\n"
                              "7 1=006922337203685477.5807\r\n"));
    EXPECT_EQ(grid.Cell(1, 1), CellValue::FromDouble(std::numeric_limits<double>::max()));
    EXPECT_EQ(grid.Cell(2, 1), CellValue::FromDouble(-0.0));
    EXPECT_EQ(grid.Cell(3, 1), CellValue::FromSingle(std::numeric_limits<float>::max()));
    EXPECT_EQ(grid.Cell(4, 1), CellValue::FromSingle(-std::numeric_limits<float>::max()));
    EXPECT_EQ(grid.Cell(5, 1), CellValue::FromSingle(0.0f));
    EXPECT_EQ(grid.Cell(6, 1), CellValue::FromDate(std::numeric_limits<double>::max()));
    EXPECT_EQ(grid.Cell(7, 1), CellValue::FromCurrencyUnits(std::numeric_limits<std::int64_t>::max()));

    // Each of these lies past the accepted range: one more digit on the largest double's text,
    // 3.4028236E38 for a single, 1E309 for a date, and one unit past the largest currency.
    for (const char* value :
         {"0051.797693134862321E308", "0043.4028236E38", "0071E309", "006922337203685477.5808"}) {
        SCOPED_TRACE(value);
        EXPECT_THROW(Load(header + "1 1=" + value + "\r\n"), EConvertError);
    }
}

TEST_F(GridFileReader, TypedValuesOfEveryKindRejectTextsThatDoNotConvert) {
    // Each text pairs a type code with a value that does not convert, or begins with something the
    // reader does not take as a code, as 0FF1, XYZ1 and the two-character 05 show.
    const char* const badValues[] = {"0021e9",  "00270000", "003x",     "0134294967296", "013-1",    "011256",
                                     "0041e39", "005",      "0061.2.3", "007never",      "00BMaybe", "0FF1",
                                     "XYZ1",    "05"};
    for (const char* bad : badValues)
        EXPECT_THROW(Load(std::string("[Grid]\r\nAbout=v3.3.0.20 x\r\n[Value]\r\n1 1=") + bad + "\r\n"),
                     EConvertError)
            << bad;
}

TEST_F(GridFileReader, AFlagKeyThatIsNoNumberRaisesNamingIt) {
    try {
        // The file's third line is x1=, and the message names the whole line and the key that is
        // not a number.
        Load("[Col.ReadOnly]\r\n0=\r\nx1=\r\n");
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(), path + ", line 3: [Col.ReadOnly] x1=: 'x1' is not a valid integer value");
    }
    // A key made of a lone minus sign is no number either.
    EXPECT_THROW(Load("[Row.Visible]\r\n-=\r\n"), EConvertError);
}

TEST_F(GridFileReader, CountsOutOfRangeRaiseNamingTheKey) {
    try {
        Load("[Grid]\r\nAbout=v3.3.0.20 x\r\nAbsoluteRowCount=2000000000\r\n");
        FAIL() << "no error";
    } catch (const ERangeError& error) {
        EXPECT_EQ(error.Message().rfind(path + ", line 3: [Grid] AbsoluteRowCount=2000000000: ", 0), 0u)
            << error.Message();
    }
    // The count as written in the file, after a comment, an empty line and LF line ends.
    try {
        Load("[Grid]\n; counts\n\nAbout=v3.3.0.20 x\nAbsoluteRowCount=+2000000000\n");
        FAIL() << "no error";
    } catch (const ERangeError& error) {
        EXPECT_EQ(error.Message().rfind(path + ", line 5: [Grid] AbsoluteRowCount=2000000000: ", 0), 0u)
            << error.Message();
    }
    // A column count of zero is out of range as well.
    EXPECT_THROW(Load("[Grid]\r\nAbout=v3.3.0.20 x\r\nAbsoluteColCount=0\r\n"), ERangeError);
}

// An edited file may declare fewer columns or rows than the cells it holds: every cell is read,
// the grid widened to hold it, so that the next save keeps it.
TEST_F(GridFileReader, ACellBeyondTheDeclaredCountsWidensTheGrid) {
    // Each case gives a file, the column and row counts expected after loading, and the cells that
    // must hold a value.
    const struct {
        const char* name;
        std::string file;
        int cols;
        int rows;
        std::vector<std::pair<int, int>> cells;
    } cases[] = {
        {"columns 3 to 24 of a file declaring 3",
         "[Grid]\r\nAbout=v3.3.0.20 x\r\nAbsoluteColCount=3\r\nAbsoluteRowCount=2\r\n[Value]\r\n"
         "0 1=100ProfileA\r\n3 1=100a\r\n24 1=100b\r\n",
         25,
         2,
         {{0, 1}, {3, 1}, {24, 1}}},
        {"a row beyond the rows declared",
         "[Grid]\r\nAbout=v3.3.0.20 x\r\nAbsoluteColCount=25\r\nAbsoluteRowCount=2\r\n[Formula]\r\n"
         "2 4=A1\r\n[Value]\r\n1 6=100x\r\n",
         25,
         7,
         {{1, 6}}},
        {"a section per cell (format version 0)",
         "[Grid]\r\nColCount=2\r\nRowCount=2\r\n[7 3]\r\n0=far\r\n",
         8,
         4,
         {{7, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(c.file));
        // The counts are one past the largest index read: column 24 gives 25 columns, row 6 gives
        // 7 rows, and the section [7 3] gives 8 columns by 4 rows.
        EXPECT_EQ(grid.ColCount(), c.cols);
        EXPECT_EQ(grid.RowCount(), c.rows);
        for (const auto& [col, row] : c.cells)
            EXPECT_FALSE(grid.Cell(col, row).IsEmpty()) << col << " " << row;
        // What was read is what the next save writes.
        GridModel reread;
        // Rereads the bytes GridFileBytes gives for the widened grid, so each cell and the wider
        // count must survive a save.
        LoadGridFileBytes(reread, GridFileBytes(grid), path);
        EXPECT_EQ(reread.ColCount(), c.cols);
        for (const auto& [col, row] : c.cells)
            EXPECT_EQ(reread.Cell(col, row), grid.Cell(col, row));
    }
    // Once the loop ends, the grid holds the last case's load.
    EXPECT_EQ(grid.Cell(7, 3), CellValue::FromText("far"));
}

// A cell beyond the grid's limits cannot be held: the file fails to load, naming the cell's line,
// and is kept aside at the next save.
TEST_F(GridFileReader, ACellBeyondTheGridsLimitsRaisesNamingItsLine) {
    try {
        Load("[Grid]\r\nAbout=v3.3.0.20 x\r\nAbsoluteColCount=3\r\n[Value]\r\n20000 1=100far\r\n");
        FAIL() << "no error";
    } catch (const ERangeError& error) {
        EXPECT_EQ(error.Message().rfind(path + ", line 5: [Value] 20000 1=100far: Column count 20001", 0), 0u)
            << error.Message();
    }
}

TEST_F(GridFileReader, UnknownAndUnreadableThingsAreLeftAlone) {
    // None of these lines stops the load. Unknown keys and sections, texts where numbers belong
    // and lines that are no cell key are passed over, and the one good value cell is read.
    ASSERT_TRUE(Load(
        "[Grid]\r\nAbout=v3.3.0.20 x\r\nAbsoluteColCount=25\r\nAbsoluteFixedCols=0\r\nDefaultColWidth=abc\r\n"
        "NoSuchKey=1\r\n[No.Such.Section]\r\n1 1=1\r\n[Col.Width]\r\n1=abc\r\nx=5\r\n99=5\r\n"
        "[Value]\r\n99 1=100outside\r\n1 99=100outside\r\nnot a cell\r\n0 1=100inside\r\n"
        "[Cell.TextAlignment]\r\n0 1=9\r\n[Col.TextAlignment]\r\n2=7\r\n"));
    EXPECT_EQ(grid.DefaultColWidth(), 64);
    EXPECT_EQ(grid.ColWidth(1), 64);
    EXPECT_EQ(grid.Cell(0, 1), CellValue::FromText("inside"));
    EXPECT_FALSE(grid.CellOwnSettings(0, 1).textAlignment.has_value());
    EXPECT_EQ(grid.ColumnTextAlignment(2), Alignment::Left);
}

TEST_F(GridFileReader, ASeparatorBeyondAsciiIsSkippedAsOneCharacter) {
    // "1温=#0" in code page 936: the key's number ends at a two-byte character.
    ASSERT_TRUE(Load("[Grid]\r\nAbout=v3.3.0.20 x\r\n[Col.Format]\r\n1\xce\xc2=#0\r\n"));
    // The two bytes after the key's digits are skipped together as the separator, so the value
    // keeps the = that follows them.
    EXPECT_EQ(grid.ColumnFormat(1), "=#0");
}

TEST_F(GridFileReader, HidesColumnsAndRowsAndSetsTheCurrentCellAtTheEnd) {
    ASSERT_TRUE(Load(
        "[Grid]\r\nAbout=v3.3.0.20 x\r\nAbsoluteColCount=4\r\nAbsoluteFixedCols=1\r\nAbsoluteRowCount=4\r\n"
        "AbsoluteFixedRows=2\r\n[Col.Visible]\r\n2=\r\n[Row.Visible]\r\n3=\r\n"));
    EXPECT_FALSE(grid.ColumnOwnSettings(2).visible);
    EXPECT_TRUE(grid.ColumnOwnSettings(1).visible);
    EXPECT_FALSE(grid.RowOwnSettings(3).visible);
    // Once hiding is done, the current cell goes to the first column and row past the fixed ones,
    // 1 and 2 here.
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 2);
}

TEST_F(GridFileReader, ReadsFormatVersionZero) {
    ASSERT_TRUE(LoadGridFile(grid, DataFile("TableVersion0.dt")));
    // Its cell [9 9] lies beyond the 4 columns and 3 rows it declares.
    EXPECT_EQ(grid.ColCount(), 10);
    EXPECT_EQ(grid.RowCount(), 10);
    EXPECT_EQ(grid.Cell(9, 9), CellValue::FromText("outside"));
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_EQ(grid.DefaultColWidth(), 50);
    // Version 0 adds the automatic row heights, and the editor follows the options.
    EXPECT_EQ(grid.Settings().options,
              31u | GridOptions::AutoIncreaseRowHeights | GridOptions::AutoDecreaseRowHeights);
    EXPECT_EQ(grid.Settings().editorOptions,
              EditorOptions::AutoIncreaseRowHeight | EditorOptions::AutoDecreaseRowHeight);
    EXPECT_EQ(grid.Settings().cellMarginLeft, 3);
    EXPECT_EQ(grid.Settings().cellMarginTop, 2);
    EXPECT_EQ(grid.Settings().cellMarginRight, 6);
    EXPECT_EQ(grid.Settings().cellMarginBottom, 2);
    EXPECT_EQ(grid.Cell(0, 1), CellValue::FromText("Meter Data\r\nsecond line"));
    EXPECT_TRUE(grid.Cell(1, 1).IsEmpty());
    EXPECT_EQ(grid.CellOwnSettings(1, 1).formula, "A1*2");
    EXPECT_EQ(grid.Cell(2, 2), CellValue::FromText("12.5"));
    EXPECT_TRUE(grid.Cell(3, 2).IsEmpty());
    const CellSettings& box = grid.CellOwnSettings(3, 1);
    EXPECT_EQ(box.checkBox, std::optional<bool>(true));
    EXPECT_EQ(box.checkBoxChecked, std::optional<bool>(false));
    EXPECT_EQ(box.checkBoxAlignment, std::optional<Alignment>(Alignment::Right));
    const CellSettings& cell = grid.CellOwnSettings(1, 1);
    EXPECT_EQ(cell.textAlignment, std::optional<Alignment>(Alignment::Center));
    EXPECT_EQ(cell.readOnly, std::optional<bool>(true));
    EXPECT_EQ(cell.outerBorders, (CellBorders{2, 2, 2, 2, 255, 255, 255, 255, 255, 255, 255, 255}));
    EXPECT_EQ(grid.CellOwnSettings(2, 2).enabled, std::optional<bool>(false));
}

TEST_F(GridFileReader, ReadsFormatVersion22000) {
    ASSERT_TRUE(LoadGridFile(grid, DataFile("TableVersion22000.dt")));
    EXPECT_EQ(grid.ColCount(), 4);
    EXPECT_EQ(grid.FixedCols(), 1);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Settings().options, 32799u);
    EXPECT_EQ(grid.Settings().editorOptions, EditorOptions::AutoIncreaseRowHeight);
    EXPECT_EQ(grid.Cell(1, 1), CellValue::FromText("abc"));
    EXPECT_EQ(grid.CellOwnSettings(1, 1).wordWrap, std::optional<bool>(false));
    EXPECT_EQ(grid.CellOwnSettings(1, 1).maxLength, std::optional<int>(5));
}

TEST_F(GridFileReader, ReadsFormatVersion23200) {
    ASSERT_TRUE(LoadGridFile(grid, DataFile("TableVersion23200.dt")));
    EXPECT_EQ(grid.ColCount(), 6);
    EXPECT_EQ(grid.RowCount(), 4);
    EXPECT_EQ(grid.Settings().cellMarginLeft, 3);
    EXPECT_EQ(grid.Cell(1, 1), CellValue::FromDouble(-2.5));
    // The double shows through its format, -2.5 as -2.50.
    EXPECT_EQ(grid.DisplayText(1, 1), "-2.50");
    EXPECT_FALSE(grid.CellOwnSettings(2, 1).format.has_value());
    EXPECT_TRUE(grid.Cell(2, 2).IsEmpty());
    EXPECT_EQ(grid.CellOwnSettings(1, 1).textAlignment, std::optional<Alignment>(Alignment::Center));
    EXPECT_EQ(grid.CellOwnSettings(1, 1).checkBox, std::optional<bool>(true));
    EXPECT_EQ(grid.CellOwnSettings(1, 1).outerBorders,
              (CellBorders{2, 2, 2, 2, 255, 255, 255, 255, 255, 255, 255, 255}));
}

TEST_F(GridFileReader, ReadsFormatVersion32000) {
    ASSERT_TRUE(LoadGridFile(grid, DataFile("TableVersion32000.dt")));
    EXPECT_EQ(grid.ColCount(), 6);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Settings().cellMarginLeft, 3);
    EXPECT_EQ(grid.Settings().cellMarginRight, 5);
    EXPECT_EQ(grid.DisplayText(1, 1), "-2.500");
    EXPECT_EQ(grid.CellOwnSettings(1, 1).innerBorders,
              (CellBorders{1, 1, 1, 1, 255, 255, 255, 255, 0, 0, 0, 0}));
}

TEST_F(GridFileReader, ThePresentVersionNoLongerAddsBorderForText) {
    // Neither About text makes BorderForText count toward the left margin: CellMargins.Left alone
    // gives 2.
    ASSERT_TRUE(Load("[Grid]\r\nAbout=v3.3.0.20 x\r\nBorderForText=5\r\nCellMargins.Left=2\r\n"));
    EXPECT_EQ(grid.Settings().cellMarginLeft, 2);
    ASSERT_TRUE(Load("[Grid]\r\nAbout=v3.2.1 x\r\nBorderForText=5\r\nCellMargins.Left=2\r\n"));
    EXPECT_EQ(grid.Settings().cellMarginLeft, 2);
}

} // namespace
