// File names are UTF-8 texts everywhere in the core: a folder with a Chinese name must work on
// Windows as well, where a plain narrow path would be read in the ANSI code page.

#include "ProfileGrids.h"
#include "ProfileTestFiles.h"
#include "base/IniFile.h"
#include "base/TextFile.h"
#include "base/Utf8Path.h"
#include "profile/GridFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

class NonAsciiPath : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory(Utf8Path(folderName)); }
    // The UTF-8 path of a file in the folder "温度曲线".
    std::string File(const std::string& name) const { return folderName + "/" + name; }

    TempFolder temp;
    const std::string folderName =
        temp.Path().u8string() + "/\xe6\xb8\xa9\xe5\xba\xa6\xe6\x9b\xb2\xe7\xba\xbf";
};

TEST_F(NonAsciiPath, TextFilesAreReplacedAndReadByTheirName) {
    const std::string path = File("\xe8\xa1\xa8.txt"); // 表.txt
    ReplaceFileContents(path, "one\r\n");
    ReplaceFileContents(path, "two\r\n");
    EXPECT_EQ(ReadWholeFile(path), "two\r\n");
    EXPECT_TRUE(fs::is_regular_file(Utf8Path(path)));
}

TEST_F(NonAsciiPath, SettingsAreWrittenAndReadBack) {
    const std::string path = File("thermograph.INI");
    IniFile(path).WriteInteger("Set", "XMax", 9);
    IniFile(path).WriteInteger("Set", "YMax", 300);
    EXPECT_EQ(IniFile(path).ReadInteger("Set", "XMax", 6), 9);
    EXPECT_EQ(IniFile(path).ReadInteger("Set", "YMax", 250), 300);
}

TEST_F(NonAsciiPath, TableFileIsSavedLoadedAndKeptAside) {
    const std::string path = File("thermograph.dt");
    ASSERT_TRUE(SaveGridFile(ExampleGrid(), path));
    GridModel loaded;
    ASSERT_TRUE(LoadGridFile(loaded, path));
    EXPECT_EQ(GridFileBytes(loaded), GridFileBytes(ExampleGrid()));

    KeepUnreadableTableFile(path);
    EXPECT_FALSE(fs::exists(Utf8Path(path)));
    EXPECT_TRUE(fs::is_regular_file(Utf8Path(path + ".bad")));
}

} // namespace
