/*
 * Tests IniFile, ReadIniSection and IniValue against real files, each test in its own unique
 * folder. SetUp creates that folder and TearDown deletes it whole. WriteFile and ReadFile give the
 * tests byte-exact control of the settings file, so expected line endings and spacing can be
 * compared exactly. The cases cover defaults for anything missing, name matching, integer parsing,
 * writes that keep every other line, write failures, and replacement that keeps the file's
 * permissions.
 */
#include "base/IniFile.h"
#include "base/Exception.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class IniFileTest : public testing::Test {
protected:
    void SetUp() override {
        // A fresh folder per test keeps files from one test out of the next; folder must be set
        // before path is built from it.
        folder = CreateUniqueFolder("inifile-").string();
        path = (fs::path(folder) / "thermograph.INI").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    // Binary mode keeps "\r\n" and "\n" exactly as given, and the temporary stream closes at the
    // end of the statement, so the bytes are on disk before IniFile reads them.
    void WriteFile(const std::string& bytes) const { std::ofstream(path, std::ios::binary) << bytes; }
    std::string ReadFile() const {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    std::string folder;
    std::string path;
};

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault) {
    // The object is made before the file exists and is read again after WriteFile, so each read
    // must look at the file as it is now (300 at the end, not the default).
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("Set", "XMax", 6), 6);
    EXPECT_EQ(ini.ReadString("Set", "XMax", "none"), "none");
    EXPECT_TRUE(ini.ReadSection("Set").empty());

    WriteFile("[Other]\r\nXMax=9\r\n[Set]\r\nYMax=300\r\n");
    EXPECT_EQ(ini.ReadInteger("Set", "XMax", 6), 6);
    EXPECT_EQ(ini.ReadInteger("Missing", "YMax", 400), 400);
    EXPECT_EQ(ini.ReadInteger("Set", "YMax", 400), 300);
}

TEST_F(IniFileTest, NamesMatchWithoutRegardToCaseAndTheFirstEntryCounts) {
    // The ';' lines must be ignored, the spaces around "xmax" and "12" trimmed, the later XMAX=13
    // ignored as a duplicate, and the line without '=' skipped.
    WriteFile("; XMax=1 is only a comment\n"
              "[sEt]\n"
              ";XMax=2\n"
              "  xmax  =  12  \n"
              "XMAX=13\n"
              "no key on this line\n"
              "[Set]\n"
              "XMax=14\n"
              "LineWidth=3\n");
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadInteger("SET", "XMax", 6), 12);
    EXPECT_EQ(ini.ReadString("set", "XMAX", ""), "12");
    // Only the first [Set] section is looked at.
    EXPECT_EQ(ini.ReadInteger("Set", "LineWidth", 2), 2);
}

TEST_F(IniFileTest, WholeNumbersAreDecimalOrHexadecimalAfter0x) {
    // The default passed is -1, so an expected -1 means the text was rejected rather than read.
    // "0x80000000" and "2147483648" exceed int and must not wrap, while -2147483648 is written as
    // -2147483647 - 1 because 2147483648 alone does not fit an int.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"10", 10},         {"-5", -5},   {"+7", 7},          {"007", 7},
        {"0x0A", 10},       {"0X1f", 31}, {"0x0", 0},         {"0x7FFFFFFF", 2147483647},
        {"0x80000000", -1}, {"0x", -1},   {"abc", -1},        {"12abc", -1},
        {"", -1},           {"0x-5", -1}, {"0x+5", -1},       {"+-5", -1},
        {"+", -1},          {"1.5", -1},  {"2147483648", -1}, {"-2147483648", -2147483647 - 1},
        {"0xG", -1},
    };
    for (const auto& c : cases) {
        // Each case rewrites the file and reads it through a new IniFile.
        WriteFile(std::string("[Set]\r\nXMax=") + c.text + "\r\n");
        EXPECT_EQ(IniFile(path).ReadInteger("Set", "XMax", -1), c.expected) << "text '" << c.text << "'";
    }
}

TEST_F(IniFileTest, ANewFileHoldsTheKeysInTheOrderWritten) {
    IniFile ini(path);
    ini.WriteInteger("Set", "XMax", 6);
    ini.WriteInteger("Set", "YMax", 400);
    ini.WriteInteger("Set", "LineWidth", 2);
    // A file created from nothing gets "\r\n" endings and the keys in call order.
    EXPECT_EQ(ReadFile(), "[Set]\r\nXMax=6\r\nYMax=400\r\nLineWidth=2\r\n");
    EXPECT_EQ(ini.ReadInteger("Set", "YMax", 0), 400);
}

TEST_F(IniFileTest, WritingAKeyLeavesEveryOtherLineAsItWas) {
    // The file uses "\n" and its last line has no line break.
    WriteFile("; operator's notes\n"
              "[Ports]\n"
              "COM1 = /dev/ttyUSB0\n"
              "\n"
              "[set]\n"
              "xmax = 6   \n"
              "; kept comment\n"
              "\n"
              "[Other]\n"
              "Key=Value");
    IniFile ini(path);
    ini.WriteInteger("Set", "XMax", 25);
    ini.WriteInteger("Set", "LineWidth", 3);
    ini.WriteInteger("Other", "Added", -4);
    ini.WriteInteger("New", "Key", 1);
    // "xmax = 6   " becomes "xmax = 25": the key's spelling and the spacing before the value stay,
    // and the trailing spaces go. The new LineWidth lands after the section's last non-blank line,
    // before the blank one. The unterminated last line gains "\n" before Added is appended, and
    // [New] goes at the end, all with the file's own "\n" endings.
    EXPECT_EQ(ReadFile(), "; operator's notes\n"
                          "[Ports]\n"
                          "COM1 = /dev/ttyUSB0\n"
                          "\n"
                          "[set]\n"
                          "xmax = 25\n"
                          "; kept comment\n"
                          "LineWidth=3\n"
                          "\n"
                          "[Other]\n"
                          "Key=Value\n"
                          "Added=-4\n"
                          "[New]\n"
                          "Key=1\n");
}

// The same keys from the file and from its text, which is read without a file.
TEST_F(IniFileTest, ReadSectionListsEachKeyOnceInFileOrder) {
    // COM1's spaces must be trimmed, ";COM2" is a comment, "Com1" is a duplicate of COM1 and
    // dropped, COM3 keeps its empty value, and COM4 belongs to a later [Set], not to [ports].
    const std::string text =
        "\xEF\xBB\xBF[Set]\r\nXMax=6\r\n[ports]\r\n COM1 = /dev/pts/3 \r\n;COM2=/dev/x\r\n"
        "Com1=/dev/other\r\nCOM3=\r\n[Set]\r\nCOM4=/dev/y\r\n";
    WriteFile(text);
    const std::vector<std::pair<std::string, std::string>> expected = {{"COM1", "/dev/pts/3"}, {"COM3", ""}};
    EXPECT_EQ(IniFile(path).ReadSection("Ports"), expected);
    // ReadIniSection parses the same text in memory and must give the same pairs as the file.
    EXPECT_EQ(ReadIniSection(text, "Ports"), expected);
    EXPECT_EQ(ReadIniSection(text, "None"), (std::vector<std::pair<std::string, std::string>>{}));
    // IniValue matches "com1" regardless of case. It returns the empty value of COM3 instead of
    // the default and falls back to "-" only for the absent COM2.
    EXPECT_EQ(IniValue(expected, "com1", "-"), "/dev/pts/3");
    EXPECT_EQ(IniValue(expected, "COM3", "-"), "");
    EXPECT_EQ(IniValue(expected, "COM2", "-"), "-");
}

TEST_F(IniFileTest, AFileThatCannotBeReplacedRaisesAndNamesThePath) {
    // A folder standing at the file's path makes every write fail.
    fs::create_directory(path);
    IniFile ini(path);
    try {
        ini.WriteInteger("Set", "XMax", 6);
        FAIL() << "no error raised";
    } catch (const EIniFileError& error) {
        EXPECT_EQ(error.Message(), "Unable to write to " + path);
    }
    // The failed write must leave that folder in place.
    EXPECT_TRUE(fs::is_directory(path));

    const std::string inMissingFolder = (fs::path(folder) / "missing" / "thermograph.INI").string();
    IniFile nowhere(inMissingFolder);
    // A missing parent folder makes the write fail as well.
    EXPECT_THROW(nowhere.WriteInteger("Set", "XMax", 6), EIniFileError);
}

TEST_F(IniFileTest, TheFileIsReplacedWholeAndKeepsItsPermissions) {
    WriteFile("[Set]\nXMax=6\n");
    // Owner read and write only, so a change in the bits after the write would show.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    IniFile(path).WriteInteger("Set", "XMax", 7);
    EXPECT_EQ(ReadFile(), "[Set]\nXMax=7\n");
#ifndef _WIN32 // Windows files have no permission bits, only a read-only flag
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
#endif
    // Nothing but the settings file is left in its folder.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder))
        ++entries;
    // One entry means nothing besides the settings file is left in the folder after the write.
    EXPECT_EQ(entries, 1);
}

} // namespace
