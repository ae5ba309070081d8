/*
 * Round-trips grids through SaveGridFile and LoadGridFile, checking both the values that come back
 * and the exact bytes written. The stored ProfileExample.dt is the reference: the example grid
 * writes it byte for byte, and reading it and saving again gives it once more. The byte checks
 * show the file's rules. Texts are written in code page 936, a line break inside a value becomes
 * the text ProfGridTag or the grid's export tag, typed values carry a three-character code, and
 * "col row" cell keys are sorted as text. SaveAndLoad goes through one file path and a fresh grid
 * each time.
 */
#include "profile/GridFile.h"
#include "ProfileGrids.h"
#include "ProfileTestFiles.h"
#include "base/FormatSettings.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

class GridFile : public ::testing::Test {
protected:
    // Reals are written and read with the program's decimal separator, fixed here to '.' so the
    // byte checks hold on any machine.
    void SetUp() override { SetDecimalSeparator('.'); }

    // Saves the grid and loads the file into a fresh grid.
    GridModel SaveAndLoad(const GridModel& grid) {
        // EXPECT is used because ASSERT cannot be used in a function returning a value. A failed
        // save or load is reported, and the test goes on with the grid as loaded.
        EXPECT_TRUE(SaveGridFile(grid, path));
        GridModel loaded;
        EXPECT_TRUE(LoadGridFile(loaded, path));
        return loaded;
    }

    TempFolder folder;
    // Declared after folder, whose File it calls, since members initialize in declaration order.
    const std::string path = folder.File("thermograph.dt");
};

TEST_F(GridFile, WritesTheExampleTableByteForByte) {
    ASSERT_TRUE(SaveGridFile(ExampleGrid(), path));
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(DataFile("ProfileExample.dt")));
}

TEST_F(GridFile, ReadsTheExampleBackWithItsTypedValues) {
    GridModel grid;
    ASSERT_TRUE(LoadGridFile(grid, DataFile("ProfileExample.dt")));
    EXPECT_EQ(grid.RowCount(), 2);
    EXPECT_EQ(grid.ColCount(), 25);
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.Cell(0, 1), CellValue::FromText("Meter Data  "));
    EXPECT_EQ(grid.Cell(1, 1), CellValue::FromSingle(1.5f));
    EXPECT_EQ(grid.Cell(4, 1), CellValue::FromSingle(3.0f));
    EXPECT_EQ(grid.Cell(7, 1), CellValue::FromSingle(-0.01f));
    // The single 1.5 shows through its format as 1.50.
    EXPECT_EQ(grid.DisplayText(1, 1), "1.50");
    EXPECT_EQ(grid.DisplayText(4, 1), "3.00");
    EXPECT_EQ(grid.DisplayText(7, 1), "-0.01");
    EXPECT_EQ(grid.Cell(2, 1), CellValue::FromUInt32(150));
    EXPECT_EQ(grid.Cell(3, 1), CellValue::FromUInt32(2));
    EXPECT_EQ(grid.Cell(6, 1), CellValue::FromUInt32(1));
    EXPECT_EQ(grid.DisplayText(24, 0), "Tim-d8");
    EXPECT_EQ(grid.ColWidth(0), 100);
    EXPECT_EQ(grid.ColWidth(24), 60);
    EXPECT_EQ(grid.RowHeight(0), 20);
    EXPECT_EQ(grid.ColumnFont(0).size, 9);
    EXPECT_EQ(grid.CellFont(5, 0).size, 9);
    EXPECT_EQ(grid.CellTextAlignment(5, 0), Alignment::Center);
    EXPECT_EQ(grid.ColumnTextAlignment(5), Alignment::Center);
    EXPECT_EQ(grid.Settings().printHeader.font.charset, 1);
    // Loading leaves the current cell at column 0 and row 1: past the one fixed row, with no fixed
    // columns to skip.
    EXPECT_EQ(grid.Col(), 0);
    EXPECT_EQ(grid.Row(), 1);
    // Everything read back writes the same file again.
    ASSERT_TRUE(SaveGridFile(grid, path));
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(DataFile("ProfileExample.dt")));
}

TEST_F(GridFile, TheDesignGridWritesFiveRowsAndComesBackTheSame) {
    const GridModel design;
    const GridModel loaded = SaveAndLoad(design);
    // The fresh grid's five rows are written as a count, and the second save of what was loaded
    // writes the same bytes as the first.
    EXPECT_NE(ReadFileBytes(path).find("\r\nAbsoluteRowCount=5\r\n"), std::string::npos);
    EXPECT_EQ(loaded.RowCount(), 5);
    const std::string first = ReadFileBytes(path);
    SaveAndLoad(loaded);
    EXPECT_EQ(ReadFileBytes(path), first);
}

TEST_F(GridFile, LineNamesKeepBlanksEqualsSignsLineBreaksAndChineseText) {
    GridModel grid = ExampleGrid();
    // Rows 1 to 5 take the names, so the grid needs at least six rows.
    grid.SetRowCount(7);
    const std::string names[] = {
        "Meter Data  ",
        "a=b=c",
        "first\r\nsecond",
        "\xe6\xb8\xa9\xe5\xba\xa6\xe6\x9b\xb2\xe7\xba\xbf", // 温度曲线
        "\xf0\x9f\x98\x80 outside 936",
    };
    for (int i = 0; i < 5; ++i)
        grid.SetCell(0, i + 1, CellValue::FromText(names[i]));
    // Saving and loading must give each name back unchanged, blanks at its end included.
    const GridModel loaded = SaveAndLoad(grid);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(loaded.Cell(0, i + 1), CellValue::FromText(names[i])) << names[i];

    const std::string bytes = ReadFileBytes(path);
    // Only the first = parts key from value, so the ones inside the name are kept as they are.
    EXPECT_NE(bytes.find("\r\n0 2=100a=b=c\r\n"), std::string::npos);
    // The CR LF inside the name is written as ProfGridTag and becomes CR LF again when read.
    EXPECT_NE(bytes.find("\r\n0 3=100firstProfGridTagsecond\r\n"), std::string::npos);
    // The Chinese name is written in its code page 936 form, not as the UTF-8 bytes the grid
    // holds.
    EXPECT_NE(bytes.find("\r\n0 4=100\xce\xc2\xb6\xc8\xc7\xfa\xcf\xdf\r\n"), std::string::npos);
    // A character beyond the two-byte forms is still written and reads back unchanged.
    EXPECT_NE(bytes.find("\r\n0 5=100\x94\x39\xfc\x36 outside 936\r\n"), std::string::npos);
}

// Code page 936 holds the euro sign as the one byte 0x80: a table file holding it loads, and a
// saved one writes it so.
TEST_F(GridFile, TheEuroSignIsTheByte0x80) {
    // The literal is split because a \x escape takes every hex digit after it, and 5 would join
    // the escape.
    const std::string euroName = "Price \xe2\x82\xac"
                                 "5";
    // The file holds the euro as the single byte 0x80, which loading turns into the three bytes
    // euroName holds.
    WriteFileBytes(path, "[Grid]\r\nAbout=v3.3.0.20 x\r\nAbsoluteRowCount=2\r\nAbsoluteColCount=25\r\n"
                         "AbsoluteFixedCols=0\r\n[Value]\r\n0 1=100Price \x80"
                         "5\r\n");
    GridModel grid;
    ASSERT_TRUE(LoadGridFile(grid, path));
    EXPECT_EQ(grid.Cell(0, 1), CellValue::FromText(euroName));

    // The appended character is written in its code page 936 form right after the 0x80 byte.
    grid.SetCell(0, 1, CellValue::FromText(euroName + "\xe6\xb8\xa9"));
    ASSERT_TRUE(SaveGridFile(grid, path));
    EXPECT_NE(ReadFileBytes(path).find("\r\n0 1=100Price \x80"
                                       "5\xce\xc2\r\n"),
              std::string::npos);
}

TEST_F(GridFile, ALoneLineFeedCannotBreakTheFilesLine) {
    GridModel grid;
    // A lone LF and a lone CR each come back as CR LF, so neither can end the file's line early.
    grid.SetCell(0, 1, CellValue::FromText("one\ntwo\rthree"));
    grid.SetCell(0, 2, CellValue::FromText("after"));
    const GridModel loaded = SaveAndLoad(grid);
    EXPECT_EQ(loaded.Cell(0, 1), CellValue::FromText("one\r\ntwo\r\nthree"));
    EXPECT_EQ(loaded.Cell(0, 2), CellValue::FromText("after"));
}

TEST_F(GridFile, TextsWithLineBreaksCannotSplitTheFilesLines) {
    GridModel grid;
    CellSettings cell;
    cell.formula = "A1\r\n+B1";
    cell.hint = "two\nlines";
    cell.format = "0\r0";
    // Texts that may hold line breaks go into one cell's own settings; the column format and print
    // footer test texts that cannot hold them.
    grid.SetCellOwnSettings(1, 1, cell);
    GridSettings settings = grid.Settings();
    settings.hint = "grid\r\nhint";
    settings.printFooter.lines = {"foot\r\nnote"};
    grid.SetSettings(settings);
    grid.SetColumnFormat(2, "#\n#");

    const GridModel loaded = SaveAndLoad(grid);
    const std::string bytes = ReadFileBytes(path);
    // Every line of the file split at CR LF must be empty, a section header or a key=value line,
    // with no CR or LF left inside.
    for (std::size_t begin = 0, end; (end = bytes.find("\r\n", begin)) != std::string::npos;
         begin = end + 2) {
        const std::string line = bytes.substr(begin, end - begin);
        EXPECT_TRUE(line.empty() || line.front() == '[' || line.find('=') != std::string::npos) << line;
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    }
    // The formula's line break comes back from the tag, as does the hints', with a lone LF
    // becoming CR LF.
    EXPECT_NE(bytes.find("\r\n1 1=A1ProfGridTag+B1\r\n"), std::string::npos);
    EXPECT_EQ(loaded.CellOwnSettings(1, 1).formula, "A1\r\n+B1");
    EXPECT_EQ(loaded.CellOwnSettings(1, 1).hint, std::optional<std::string>("two\r\nlines"));
    EXPECT_EQ(loaded.Settings().hint, "grid\r\nhint");
    // Formats and print lines cannot hold a line break: the tag stays as text.
    EXPECT_EQ(loaded.ColumnFormat(2), "#ProfGridTag#");
    EXPECT_EQ(loaded.Settings().printFooter.lines, std::vector<std::string>{"footProfGridTagnote"});
}

TEST_F(GridFile, TwelveProfileRowsComeBackEachToItsRow) {
    GridModel grid = ExampleGrid();
    // Thirteen rows: the fixed header row plus twelve profile rows.
    grid.SetRowCount(13);
    // Twelve rows give two-digit keys, whose text order differs from their number order.
    for (int row = 1; row <= 12; ++row) {
        const int rate = row * 10;
        const auto level = static_cast<std::uint32_t>(100 + row);
        FillUploadedRow(grid, row, "Line " + std::to_string(row),
                        {rate, rate, rate, rate, rate, rate, rate, -1},
                        {level, level, level, level, level, level, level, 0},
                        {1, 2, 3, 4, 5, 6, 7, static_cast<std::uint32_t>(row)});
    }
    const GridModel loaded = SaveAndLoad(grid);
    ASSERT_EQ(loaded.RowCount(), 13);
    // Every cell of all 13 rows and 25 columns must match the grid that was saved.
    for (int row = 0; row < 13; ++row)
        for (int col = 0; col < 25; ++col)
            EXPECT_EQ(loaded.Cell(col, row), grid.Cell(col, row)) << col << " " << row;
    EXPECT_EQ(loaded.DisplayText(1, 10), "1.00");
    // The keys are in text order: row 10 of a column comes before row 2.
    const std::string bytes = ReadFileBytes(path);
    EXPECT_LT(bytes.find("\r\n0 10=100Line 10\r\n"), bytes.find("\r\n0 2=100Line 2\r\n"));
    EXPECT_LT(bytes.find("\r\n0 12=100Line 12\r\n"), bytes.find("\r\n0 2=100Line 2\r\n"));
}

TEST_F(GridFile, TypedValuesOfEveryKindComeBack) {
    GridModel grid;
    const CellValue values[] = {
        CellValue::FromText("text"),
        CellValue::FromWideText("wide \xe6\xb8\xa9"),
        CellValue::FromInt16(-32768),
        CellValue::FromInt32(-2147483647 - 1),
        CellValue::FromUInt32(4294967295u),
        CellValue::FromByte(255),
        CellValue::FromSingle(0.35f),
        CellValue::FromSingle(16777216.f),
        CellValue::FromSingle(1.17549435e-38f),
        CellValue::FromDouble(0.1 + 0.2),
        CellValue::FromDouble(-1e300),
        CellValue::FromCurrencyUnits(-123456789),
        CellValue::FromCurrencyUnits(50000),
        CellValue::FromDate(45000.123456789012),
        CellValue::FromBoolean(true),
        CellValue::FromBoolean(false),
    };
    const int count = static_cast<int>(std::size(values));
    for (int i = 0; i < count; ++i)
        grid.SetCell(i, 1, values[i]);
    const GridModel loaded = SaveAndLoad(grid);
    for (int i = 0; i < count; ++i) {
        // 0.1 + 0.2 is 0.30000000000000004 as a double, and its 15-digit text is 0.3. So it comes
        // back within a relative 1e-14 rather than equal.
        if (values[i].Type() == CellType::Double) {
            // Doubles are written with the program's 15 significant digits.
            EXPECT_EQ(loaded.Cell(i, 1).Type(), CellType::Double);
            EXPECT_NEAR(loaded.Cell(i, 1).AsDouble(), values[i].AsDouble(),
                        std::abs(values[i].AsDouble()) * 1e-14);
        } else {
            EXPECT_EQ(loaded.Cell(i, 1), values[i]) << i;
        }
    }
    const std::string bytes = ReadFileBytes(path);
    // A single is written in its shortest text: 0.35f as 0.35, not its longer exact double form.
    EXPECT_NE(bytes.find("\r\n6 1=0040.35\r\n"), std::string::npos);
    // Currency is held in units of 1/10000: -123456789 units are written as -12345.6789, and 50000
    // units as 5.
    EXPECT_NE(bytes.find("\r\n11 1=006-12345.6789\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n12 1=0065\r\n"), std::string::npos);
    // A boolean is written as the word True after its type code.
    EXPECT_NE(bytes.find("\r\n14 1=00BTrue\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n2 1=002-32768\r\n"), std::string::npos);
}

// The 15-digit text of the largest double and the shortest text of the largest single lie a
// little above them; both read back as those values, so a table holding them still loads.
TEST_F(GridFile, TheLargestAndSmallestNumbersComeBack) {
    constexpr double largestDouble = std::numeric_limits<double>::max();
    constexpr float largestSingle = std::numeric_limits<float>::max();
    GridModel grid;
    const CellValue values[] = {
        CellValue::FromDouble(largestDouble),
        CellValue::FromDouble(-largestDouble),
        CellValue::FromDouble(std::numeric_limits<double>::denorm_min()),
        CellValue::FromSingle(largestSingle),
        CellValue::FromSingle(-largestSingle),
        CellValue::FromSingle(std::numeric_limits<float>::denorm_min()),
        CellValue::FromCurrencyUnits(std::numeric_limits<std::int64_t>::max()),
        CellValue::FromCurrencyUnits(std::numeric_limits<std::int64_t>::min()),
    };
    const int count = static_cast<int>(std::size(values));
    for (int i = 0; i < count; ++i)
        grid.SetCell(i, 1, values[i]);
    const GridModel loaded = SaveAndLoad(grid);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(loaded.Cell(i, 1), values[i]) << i;
    const std::string bytes = ReadFileBytes(path);
    // 1.79769313486232E308 is the largest double rounded up at 15 digits, and 3.4028235E38 is the
    // largest single's shortest text; each reads back as that largest value.
    EXPECT_NE(bytes.find("\r\n0 1=0051.79769313486232E308\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n3 1=0043.4028235E38\r\n"), std::string::npos);
    // The smallest currency, -9223372036854775808 units, is written as -922337203685477.5808.
    EXPECT_NE(bytes.find("\r\n7 1=006-922337203685477.5808\r\n"), std::string::npos);
}

TEST_F(GridFile, ColumnRowAndCellSettingsComeBack) {
    GridModel grid;
    grid.SetRowCount(6);
    ColumnSettings column;
    column.movable = false;
    column.gridLineColor = 255;
    column.gridLineWidth = 3;
    column.maxWidth = 300;
    column.fixedRowsFont = Font{"Courier", 12, 134, 2, FontStyles::Italic, 0};
    column.fixedRowsColor = Colors::ButtonFace;
    column.maxLength = 8;
    column.wordWrap = false;
    column.fixedRowsFormat = "0.0";
    column.fixedRowsTextAlignment = Alignment::Right;
    column.graphicLayout = Layout::Bottom;
    column.readOnly = true;
    column.enabled = false;
    column.checkBoxAlignment = Alignment::Left;
    column.customData = CellValue::FromInt32(42);
    grid.SetColumnOwnSettings(3, column);
    grid.SetColWidth(3, 80);

    RowSettings row;
    row.resizable = false;
    row.minHeight = 5;
    row.customData = CellValue::FromText("row data");
    grid.SetRowOwnSettings(2, row);
    grid.SetRowHeight(2, 30);

    CellSettings cell;
    cell.formula = "A1+1";
    cell.format = "0.000";
    cell.hint = "a hint";
    cell.color = 65280;
    cell.textLayout = Layout::Center;
    // Zero and false are set on purpose: the checks below expect them back as set values, not as
    // empty ones.
    cell.maxLength = 0;
    cell.readOnly = false;
    cell.checkBox = true;
    cell.checkBoxAlignment = Alignment::Right;
    cell.graphic = "J0FFD8";
    // The last border value is negative and must come back as given.
    cell.innerBorders = CellBorders{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -12};
    cell.unionEnd = std::make_pair(5, 4);
    cell.customData = CellValue::FromDouble(2.5);
    grid.SetCellOwnSettings(4, 3, cell);

    // Hidden last, and keeping their sizes.
    ColumnSettings hidden;
    hidden.visible = false;
    grid.SetColumnOwnSettings(6, hidden);
    grid.SetColWidth(6, 33);
    RowSettings hiddenRow;
    hiddenRow.visible = false;
    grid.SetRowOwnSettings(5, hiddenRow);
    grid.SetRowHeight(5, 44);

    const GridModel loaded = SaveAndLoad(grid);
    const ColumnSettings& c = loaded.ColumnOwnSettings(3);
    EXPECT_FALSE(c.movable);
    EXPECT_TRUE(c.resizable);
    EXPECT_EQ(c.gridLineColor, 255);
    EXPECT_EQ(c.gridLineWidth, 3);
    EXPECT_EQ(c.maxWidth, 300);
    // Only fixedRowsFont was set, so the column's own font stays empty.
    EXPECT_FALSE(c.font.has_value());
    EXPECT_EQ(c.fixedRowsFont, column.fixedRowsFont);
    EXPECT_EQ(c.fixedRowsColor, Colors::ButtonFace);
    EXPECT_EQ(c.maxLength, 8);
    EXPECT_EQ(c.wordWrap, std::optional<bool>(false));
    EXPECT_EQ(c.fixedRowsFormat, "0.0");
    EXPECT_EQ(c.fixedRowsTextAlignment, Alignment::Right);
    EXPECT_EQ(c.graphicLayout, Layout::Bottom);
    EXPECT_TRUE(c.readOnly);
    EXPECT_FALSE(c.enabled);
    EXPECT_EQ(c.checkBoxAlignment, Alignment::Left);
    EXPECT_EQ(c.customData, CellValue::FromInt32(42));
    EXPECT_EQ(loaded.ColWidth(3), 80);

    const RowSettings& r = loaded.RowOwnSettings(2);
    EXPECT_FALSE(r.resizable);
    EXPECT_EQ(r.minHeight, 5);
    EXPECT_EQ(r.customData, CellValue::FromText("row data"));
    EXPECT_EQ(loaded.RowHeight(2), 30);

    const CellSettings& s = loaded.CellOwnSettings(4, 3);
    EXPECT_EQ(s.formula, "A1+1");
    EXPECT_EQ(s.format, std::optional<std::string>("0.000"));
    EXPECT_EQ(s.hint, std::optional<std::string>("a hint"));
    EXPECT_EQ(s.color, 65280);
    EXPECT_EQ(s.textLayout, std::optional<Layout>(Layout::Center));
    EXPECT_EQ(s.maxLength, std::optional<int>(0));
    EXPECT_EQ(s.readOnly, std::optional<bool>(false));
    EXPECT_EQ(s.checkBox, std::optional<bool>(true));
    // A field never set stays empty after the round trip.
    EXPECT_FALSE(s.checkBoxChecked.has_value());
    EXPECT_EQ(s.checkBoxAlignment, std::optional<Alignment>(Alignment::Right));
    EXPECT_EQ(s.graphic, "J0FFD8");
    EXPECT_EQ(s.innerBorders, cell.innerBorders);
    EXPECT_FALSE(s.outerBorders.has_value());
    EXPECT_EQ(s.unionEnd, cell.unionEnd);
    EXPECT_EQ(s.customData, CellValue::FromDouble(2.5));

    // The hidden column keeps its width of 33 after loading, unlike the hidden row's height.
    EXPECT_FALSE(loaded.ColumnOwnSettings(6).visible);
    EXPECT_EQ(loaded.ColWidth(6), 33);
    EXPECT_FALSE(loaded.RowOwnSettings(5).visible);
    // A hidden row's height is remembered in the file but not read back.
    EXPECT_NE(ReadFileBytes(path).find("[Row.Height]\r\n5=44\r\n"), std::string::npos);
    EXPECT_EQ(loaded.RowHeight(5), loaded.DefaultRowHeight());
}

TEST_F(GridFile, GridWideSettingsComeBack) {
    GridModel grid;
    // Starts from the grid's own settings, so fields not changed here keep their defaults in both
    // grids.
    GridSettings settings = grid.Settings();
    settings.hint = "grid hint";
    settings.showHint = false;
    settings.options = GridOptions::FreeCellObjects | GridOptions::Editing;
    settings.font =
        Font{"\xe5\xae\x8b\xe4\xbd\x93", 11, 134, 1, FontStyles::Bold | FontStyles::Underline, 255};
    settings.printMarginLeft = 0.125;
    // The empty middle line keeps its place among the header lines.
    settings.printHeader.lines = {"head 0", "", "head 2"};
    settings.printFooter.alignment = Alignment::Center;
    settings.printFooter.distance = 0.5;
    settings.exportTag = "<br>";
    settings.cellMarginRight = 7;
    settings.sortIndicatorColor = 12345;
    grid.SetSettings(settings);
    grid.SetCell(0, 1, CellValue::FromText("a\r\nb"));

    const GridModel loaded = SaveAndLoad(grid);
    const GridSettings& s = loaded.Settings();
    EXPECT_EQ(s.hint, "grid hint");
    EXPECT_FALSE(s.showHint);
    EXPECT_EQ(s.options, settings.options);
    EXPECT_EQ(s.font, settings.font);
    EXPECT_DOUBLE_EQ(s.printMarginLeft, 0.125);
    EXPECT_EQ(s.printHeader.lines, settings.printHeader.lines);
    EXPECT_EQ(s.printHeader.font, settings.printHeader.font);
    EXPECT_EQ(s.printFooter.alignment, Alignment::Center);
    EXPECT_DOUBLE_EQ(s.printFooter.distance, 0.5);
    EXPECT_EQ(s.exportTag, "<br>");
    EXPECT_EQ(s.cellMarginRight, 7);
    EXPECT_EQ(s.sortIndicatorColor, 12345);
    EXPECT_EQ(loaded.Cell(0, 1), CellValue::FromText("a\r\nb"));
    const std::string bytes = ReadFileBytes(path);
    // With an export tag set, the cell's line break is written as that tag instead.
    EXPECT_NE(bytes.find("\r\n0 1=100a<br>b\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\nOptions=-2147482624\r\n"), std::string::npos);
}

TEST_F(GridFile, TheUsersDecimalSeparatorIsUsedForRealsBothWays) {
    // Reals are written with ',' here, the single 1.5 as 1,5 and the double 2.5 as 2,5, and both
    // read back under the same setting.
    SetDecimalSeparator(',');
    GridModel grid = ExampleGrid();
    // Column 0 holds a double while column 1 keeps the example's single, so both kinds of real are
    // written.
    grid.SetCell(0, 1, CellValue::FromDouble(2.5));
    const GridModel loaded = SaveAndLoad(grid);
    const std::string bytes = ReadFileBytes(path);
    EXPECT_NE(bytes.find("\r\n1 1=0041,5\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("\r\n0 1=0052,5\r\n"), std::string::npos);
    EXPECT_EQ(loaded.Cell(1, 1), CellValue::FromSingle(1.5f));
    EXPECT_EQ(loaded.Cell(0, 1), CellValue::FromDouble(2.5));
    // Restored so the separator does not carry over; it is reached even when an EXPECT above
    // fails, since EXPECT does not end the test.
    SetDecimalSeparator('.');
}

} // namespace
