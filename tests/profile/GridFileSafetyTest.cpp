/*
 * Checks that SaveGridFile either replaces the target file whole or leaves it byte for byte,
 * raising EFileError or EConvertError on failure, with the folder holding no extra file
 * afterwards. It also checks KeepUnreadableTableFile, which renames a table file to .bad, or to
 * .bad.1, .bad.2 and onward when that name is taken. FileCount counts every entry in a folder, so
 * any leftover temporary file would raise it.
 */
#include "ProfileGrids.h"
#include "ProfileTestFiles.h"
#include "base/Exception.h"
#include "profile/GridFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace fs = std::filesystem;

namespace {

const std::string oldTable = "[Value]\r\n0 1=100the operator's table\r\n\r\n";

std::size_t FileCount(const fs::path& folder) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

TEST(GridFileSafety, ASavedFileReplacesTheOldOneWhole) {
    TempFolder folder;
    const std::string path = folder.File("thermograph.dt");
    // The old file is far longer than the new one, so a save that wrote over it without shortening
    // it would leave a tail and differ from the reference.
    WriteFileBytes(path, std::string(100000, 'x'));
    ASSERT_TRUE(SaveGridFile(ExampleGrid(), path));
    EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(DataFile("ProfileExample.dt")));
    EXPECT_EQ(FileCount(folder.Path()), 1u);
}

TEST(GridFileSafety, AFailedWriteLeavesTheOldFileByteForByte) {
    TempFolder folder;
    const std::string path = folder.File("thermograph.dt");
    WriteFileBytes(path, oldTable);
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file size limit that makes a write fail part of the way";
#else
    // A disk that fills up in the middle of the write: writes beyond 1000 bytes fail.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    rlimit small = oldLimit;
    small.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(SaveGridFile(ExampleGrid(), path), EFileError);
    // Limit and handler are restored before the file is read back, so later reads and tests are
    // not held to 1000 bytes.
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadFileBytes(path), oldTable);
    EXPECT_EQ(FileCount(folder.Path()), 1u);
#endif
}

TEST(GridFileSafety, TextThatCannotBeEncodedLeavesTheOldFile) {
    TempFolder folder;
    const std::string path = folder.File("thermograph.dt");
    WriteFileBytes(path, oldTable);
    GridModel grid;
    grid.SetCell(0, 1, CellValue::FromText("broken \xc3"));
    // Converting the text fails, raising EConvertError rather than a file error.
    EXPECT_THROW(SaveGridFile(grid, path), EConvertError);
    EXPECT_EQ(ReadFileBytes(path), oldTable);
    EXPECT_EQ(FileCount(folder.Path()), 1u);
}

TEST(GridFileSafety, ATargetThatIsAFolderIsNotReplaced) {
    TempFolder folder;
    const std::string path = folder.File("thermograph.dt");
    fs::create_directory(path);
    WriteFileBytes(path + "/inside", "kept");
    try {
        SaveGridFile(ExampleGrid(), path);
        FAIL() << "no error";
    } catch (const EFileError& error) {
        EXPECT_NE(error.Message().find(path), std::string::npos) << error.Message();
    }
    // The folder and what it holds survive, and no other file appears beside it.
    EXPECT_EQ(ReadFileBytes(path + "/inside"), "kept");
    EXPECT_EQ(FileCount(folder.Path()), 1u);
}

TEST(GridFileSafety, AMissingFolderRaisesAFileErrorNamingTheFile) {
    TempFolder folder;
    const std::string path = folder.File("missing/thermograph.dt");
    try {
        SaveGridFile(ExampleGrid(), path);
        FAIL() << "no error";
    } catch (const EFileError& error) {
        EXPECT_NE(error.Message().find(path), std::string::npos) << error.Message();
    }
    // Not even the missing subfolder is created.
    EXPECT_EQ(FileCount(folder.Path()), 0u);
}

TEST(GridFileSafety, AnUnreadableTableIsKeptBesideItsNameNeverOverAnOlderCopy) {
    TempFolder folder;
    const std::string path = folder.File("thermograph.dt");
    WriteFileBytes(path, oldTable);
    KeepUnreadableTableFile(path);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(ReadFileBytes(path + ".bad"), oldTable);
    // Nothing to keep: nothing happens.
    KeepUnreadableTableFile(path);
    EXPECT_EQ(ReadFileBytes(path + ".bad"), oldTable);
    EXPECT_EQ(FileCount(folder.Path()), 1u);

    WriteFileBytes(path, "second");
    KeepUnreadableTableFile(path);
    WriteFileBytes(path, "third");
    // Each further unreadable copy takes the next free number, so no kept copy is written over.
    KeepUnreadableTableFile(path);
    EXPECT_EQ(ReadFileBytes(path + ".bad"), oldTable);
    EXPECT_EQ(ReadFileBytes(path + ".bad.1"), "second");
    EXPECT_EQ(ReadFileBytes(path + ".bad.2"), "third");
    EXPECT_EQ(FileCount(folder.Path()), 3u);
}

TEST(GridFileSafety, AnUnreadableTableThatCannotBeKeptRaises) {
    TempFolder folder;
    // A name so long that no ".bad" name fits beside it.
    const std::string path = folder.File(std::string(250, 't') + ".dt");
    WriteFileBytes(path, oldTable);
    EXPECT_THROW(KeepUnreadableTableFile(path), EFileError);
    // When keeping fails, the table stays under its own name.
    EXPECT_EQ(ReadFileBytes(path), oldTable);
}

} // namespace
