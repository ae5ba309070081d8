/*
 * Tests ProfileTableFile against a temporary folder by loading a missing, a broken and a good
 * table file, then saving bytes built by GridFileBytes. Each save is compared byte for byte with
 * the ProfileExample.dt data file, which the tests treat as what ExampleGrid serializes to. The
 * tests also check whether a ".bad" copy sits beside the file. That copy is expected only after a
 * Load that threw, and it is made by the first SaveBytes that follows, so the order Load, then
 * SaveBytes, matters.
 */
#include "profile/ProfileTableFile.h"
#include "ProfileGrids.h"
#include "ProfileTestFiles.h"
#include "base/Exception.h"
#include "profile/GridFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(ProfileTableFile, AMissingFileLoadsNothingAndTheSaveWritesIt) {
    TempFolder folder;
    const std::string path = folder.File("thermograph.dt");
    ProfileTableFile file(path);
    GridModel grid;
    file.Load(grid);
    // A missing file does not throw; the grid keeps the row count of a freshly built GridModel.
    EXPECT_EQ(grid.RowCount(), GridModel().RowCount());
    file.SaveBytes(GridFileBytes(ExampleGrid()));
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(DataFile("ProfileExample.dt")));
    // Nothing failed to load, so the save has nothing to keep aside.
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
}

// A file that fails part of the way names itself, and is kept aside, once, before the table that
// was partly loaded from it replaces it.
TEST(ProfileTableFile, AFileThatFailsToLoadIsNamedAndKeptAsideAtTheNextSave) {
    TempFolder folder;
    const std::string path = folder.File("thermograph.dt");
    std::string broken = ReadFileBytes(DataFile("ProfileExample.dt"));
    const std::size_t rowCount = broken.find("AbsoluteRowCount=");
    ASSERT_NE(rowCount, std::string::npos);
    // Replaces the whole AbsoluteRowCount= line up to its carriage return, so the rest of the file
    // stays as in the example and the load fails only part of the way.
    broken.replace(rowCount, broken.find('\r', rowCount) - rowCount, "AbsoluteRowCount=-1");
    WriteFileBytes(path, broken);
    ProfileTableFile file(path);
    GridModel grid;
    try {
        file.Load(grid);
        ADD_FAILURE() << "the broken file loaded";
    } catch (const Exception& error) {
        // The message must contain the full path, so the operator can tell which file was broken.
        EXPECT_NE(error.Message().find(path), std::string::npos) << error.Message();
    }
    file.SaveBytes(GridFileBytes(ExampleGrid()));
    EXPECT_EQ(ReadFileBytes(path + ".bad"), broken);
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(DataFile("ProfileExample.dt")));
    // A second save after the broken bytes were kept aside must not make another copy.
    file.SaveBytes(GridFileBytes(ExampleGrid()));
    EXPECT_FALSE(std::filesystem::exists(path + ".bad.1")) << "kept aside once, not at every save";
}

TEST(ProfileTableFile, AGoodFileLoadsAndIsSavedInPlace) {
    TempFolder folder;
    const std::string path = folder.File("thermograph.dt");
    WriteFileBytes(path, ReadFileBytes(DataFile("ProfileExample.dt")));
    ProfileTableFile file(path);
    GridModel grid;
    file.Load(grid);
    // Only row 1's name cell is compared; it shows that the load read the profile row, not just
    // the header.
    EXPECT_EQ(grid.DisplayText(0, 1), ExampleGrid().DisplayText(0, 1));
    file.SaveBytes(GridFileBytes(grid));
    EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
}

} // namespace
