/*
 * Tests TProfGridIniFile, an in-memory store of sections and lines that is filled by Write calls,
 * by Parse or by FromFile, and turned back into text by Render, RenderText or Save. Parse and the
 * Write calls fill the same store, so lines written after a parse mix with parsed ones. The tests
 * cover sorted CRLF rendering, case-insensitive lookup and duplicates, source line numbers, typed
 * reads with defaults, and saving and reading in code page 936.
 */
#include "profile/ProfGridIniFile.h"
#include "ProfileTestFiles.h"
#include "base/Exception.h"
#include "base/FormatSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Sections, and the lines within each, come out in plain text order, so "10 1" sorts before "2 1".
// Each section ends with an empty line, which becomes a trailing CRLF. WriteBool stores 1 and
// WriteFloat(0) stores "0".
TEST(ProfGridIniFile, RendersSortedSectionsAndLinesWithCrLfAndAnEmptyLineAfterEachSection) {
    TProfGridIniFile ini("unused.dt");
    ini.WriteString("Value", "2 1", "013150");
    ini.WriteString("Value", "10 1", "004-0.01");
    ini.WriteString("Value", "1 1", "0041.5");
    ini.WriteInteger("Col.Width", "0", 100);
    ini.WriteBool("Grid", "WordWrap", true);
    ini.WriteFloat("Grid", "PrintMargins.Left", 0);
    EXPECT_EQ(ini.Render(), (Lines{"[Col.Width]", "0=100", "", "[Grid]", "PrintMargins.Left=0", "WordWrap=1",
                                   "", "[Value]", "1 1=0041.5", "10 1=004-0.01", "2 1=013150", ""}));
    EXPECT_EQ(ini.RenderText(),
              "[Col.Width]\r\n0=100\r\n\r\n[Grid]\r\nPrintMargins.Left=0\r\nWordWrap=1\r\n\r\n"
              "[Value]\r\n1 1=0041.5\r\n10 1=004-0.01\r\n2 1=013150\r\n\r\n");
}

TEST(ProfGridIniFile, StoresLinesEqualButForCaseOnceKeepingTheFirst) {
    TProfGridIniFile ini("unused.dt");
    ini.WriteString("Grid", "Hint", "Abc");
    ini.WriteString("grid", "HINT", "abc");
    ini.WriteString("Grid", "Hint", "xyz");
    // A line equal to a stored one but for case is dropped, and the section keeps its first
    // spelling. "Hint=xyz" differs in value and is kept as a second line.
    EXPECT_EQ(ini.SectionNames(), Lines{"Grid"});
    EXPECT_EQ(ini.ReadSectionLines("GRID"), (Lines{"Hint=Abc", "Hint=xyz"}));
    EXPECT_EQ(ini.ReadString("Grid", "hint", "none"), "Abc");
}

TEST(ProfGridIniFile, KnowsTheFileLineOfEveryLineItRead) {
    TProfGridIniFile ini("table.dt");
    ini.Parse("; comment\r\n[Grid]\r\n\r\nHint=b\nhint=B\rHint=a\r\n[Value]\n1 1=0041.5\n");
    ini.WriteString("Value", "2 1", "013150");
    // A written line, a missing key and a missing section all give 0.
    const struct {
        const char* section;
        const char* line;
        std::size_t number;
    } cases[] = {
        {"Grid", "Hint=b", 4},      {"GRID", "hint=B", 4}, // stored once, as the first
        {"Grid", "Hint=a", 6},      {"Value", "1 1=0041.5", 8},
        {"Value", "1 1=x", 8}, // no such line: the first line of its key
        {"Value", "2 1=013150", 0}, {"Value", "3 1=1", 0},
        {"Col.Width", "0=1", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.LineNumber(c.section, c.line), c.number) << c.section << " " << c.line;
}

TEST(ProfGridIniFile, RefusesLineBreaksThatWouldSplitALine) {
    TProfGridIniFile ini("table.dt");
    // A CR or LF in a value, key or section raises EConvertError, and nothing is stored, as the
    // empty section list shows.
    EXPECT_THROW(ini.WriteString("Value", "0 1", "100a\r\nb"), EConvertError);
    EXPECT_THROW(ini.WriteString("Value", "0\n1", "100a"), EConvertError);
    EXPECT_THROW(ini.WriteString("Val\rue", "0 1", "100a"), EConvertError);
    EXPECT_TRUE(ini.SectionNames().empty());
}

TEST(ProfGridIniFile, FindsSectionsAndKeysWithoutRegardToCase) {
    TProfGridIniFile ini("unused.dt");
    ini.Parse("[grid]\nabsoluterowcount=7\nFont.Name=Arial\n[Value]\n0 1=100Meter Data  \n1 1=100a=b\n");
    EXPECT_EQ(ini.ReadInteger("Grid", "AbsoluteRowCount", 5), 7);
    EXPECT_EQ(ini.ReadString("GRID", "font.name", ""), "Arial");
    EXPECT_TRUE(ini.HasKey("Grid", "FONT.NAME"));
    // HasKey matches the whole key only, neither a prefix nor the full line.
    EXPECT_FALSE(ini.HasKey("Grid", "Font"));
    EXPECT_FALSE(ini.HasKey("Grid", "Font.Name=Arial"));
    // The key ends at the first "="; the value keeps its blanks and any later "=".
    EXPECT_EQ(ini.ReadString("Value", "0 1", ""), "100Meter Data  ");
    EXPECT_EQ(ini.ReadString("Value", "1 1", ""), "100a=b");
    // "1" is only a prefix of the key "1 1", so the default comes back.
    EXPECT_EQ(ini.ReadString("Value", "1", "default"), "default");
    EXPECT_EQ(ini.ReadString("Missing", "1", "default"), "default");
    EXPECT_EQ(ini.ReadSectionKeys("value"), (Lines{"0 1", "1 1"}));
}

TEST(ProfGridIniFile, TypedReadsFallBackToTheirDefaults) {
    SetDecimalSeparator('.');
    TProfGridIniFile ini("unused.dt");
    ini.Parse("[S]\nint=-12\nplus=+3\nbig=2147483648\nword=abc\nblank= 4\nempty=\nflag2=2\nflag0=0\n"
              "real=1.5\nexp=2E3\n");
    EXPECT_EQ(ini.ReadInteger("S", "int", 0), -12);
    EXPECT_EQ(ini.ReadInteger("S", "plus", 0), 3);
    // 2147483648 is one past the largest 32-bit int, so the default 9 comes back.
    EXPECT_EQ(ini.ReadInteger("S", "big", 9), 9);
    EXPECT_EQ(ini.ReadInteger("S", "word", 9), 9);
    // A leading blank makes " 4" unreadable as an integer.
    EXPECT_EQ(ini.ReadInteger("S", "blank", 9), 9);
    EXPECT_EQ(ini.ReadInteger("S", "missing", 9), 9);
    // Any nonzero integer reads as true. A non-number gives back the default, as the two "word"
    // reads show.
    EXPECT_TRUE(ini.ReadBool("S", "flag2", false));
    EXPECT_FALSE(ini.ReadBool("S", "flag0", true));
    EXPECT_TRUE(ini.ReadBool("S", "word", true));
    EXPECT_FALSE(ini.ReadBool("S", "word", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "real", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "exp", 0), 2000);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "empty", 7.5), 7.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "word", 7.5), 7.5);
}

TEST(ProfGridIniFile, ParsesEveryLineEndSkippingEmptyAndCommentLinesAndLinesBeforeTheFirstSection) {
    TProfGridIniFile ini("unused.dt");
    // Lines before the first section, empty lines and lines starting with ';' are dropped. Section
    // names and lines keep their blanks.
    ini.Parse("orphan=1\r\n;comment\r\n[A]\r\na=1\rb=2\nc=3\r\n\r\n\n;x=1\n[ B ]\n d = 4 "
              "\n[]\n[C]x\ne=5\n[Empty]\n");
    // The empty name from "[]" sorts first, and "Empty" is listed even though it holds no lines.
    EXPECT_EQ(ini.SectionNames(), (Lines{"", " B ", "A", "Empty"}));
    EXPECT_EQ(ini.ReadSectionLines("A"), (Lines{"a=1", "b=2", "c=3"}));
    EXPECT_EQ(ini.ReadSectionLines(" B "), (Lines{" d = 4 "}));
    // "[]" names the section "" exactly; "[C]x" does not end with "]" and is a line.
    EXPECT_EQ(ini.ReadSectionLines(""), (Lines{"[C]x", "e=5"}));
    // The key is matched with its blanks, " d ", and the value " 4 " is kept as it is.
    EXPECT_EQ(ini.ReadString(" B ", " d ", ""), " 4 ");
    EXPECT_FALSE(ini.HasLines("Empty"));
    EXPECT_FALSE(ini.HasLines("Missing"));
    EXPECT_TRUE(ini.HasLines("A"));
}

TEST(ProfGridIniFile, SavesCodePage936AndReadsItBack) {
    TempFolder folder;
    const std::string path = folder.File("table.dt");
    TProfGridIniFile ini(path);
    ini.WriteString("Value", "0 1", "100\xe6\xb8\xa9\xe5\xba\xa6"); // 温度
    ini.Save();
    // Save writes code page 936 bytes, not UTF-8, with the same CRLF layout, and FromFile converts
    // them back to identical UTF-8 text.
    EXPECT_EQ(ReadFileBytes(path), "[Value]\r\n0 1=100\xce\xc2\xb6\xc8\r\n\r\n");
    const TProfGridIniFile read = TProfGridIniFile::FromFile(path);
    EXPECT_EQ(read.ReadString("Value", "0 1", ""), "100\xe6\xb8\xa9\xe5\xba\xa6");
    EXPECT_EQ(read.RenderText(), ini.RenderText());
}

TEST(ProfGridIniFile, ReadingAMissingFileOrAFolderRaisesAFileError) {
    TempFolder folder;
    EXPECT_THROW(TProfGridIniFile::FromFile(folder.File("missing.dt")), EFileError);
    // A missing path or a folder raises EFileError, while an empty file reads as a store with no
    // sections.
    EXPECT_THROW(TProfGridIniFile::FromFile(folder.Path().string()), EFileError);
    WriteFileBytes(folder.File("empty.dt"), "");
    EXPECT_TRUE(TProfGridIniFile::FromFile(folder.File("empty.dt")).SectionNames().empty());
}

} // namespace
