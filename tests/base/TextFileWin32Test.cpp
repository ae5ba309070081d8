// Whole-file reads and atomic replacement through the Win32 file API: Windows paths, CR LF kept
// byte for byte, a read-only target refused without damage, short temporary names, stale
// temporaries removed, and the system's reason in the messages.

#include "base/Exception.h"
#include "base/TextFile.h"
#include "base/Utf8Path.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TextFileWin32 : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto& entry : fs::directory_iterator(folder))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
        fs::remove_all(folder);
    }
    // The file's path with backslashes and the drive letter, as Windows programs write it.
    std::string WindowsPath(const std::string& name) const { return (folder / name).u8string(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().u8string());
        return names;
    }

    const fs::path folder = CreateUniqueFolder("textfile-");
};

TEST_F(TextFileWin32, WindowsPathsOfEveryFormReachTheSameFile) {
    const std::string path = WindowsPath("curve.Ps");
    ASSERT_EQ(path.substr(1, 2), ":\\") << "a drive letter and a backslash: " << path;
    ReplaceFileContents(path, "one");

    std::string forward = path;
    for (char& c : forward)
        if (c == '\\')
            c = '/';
    EXPECT_EQ(ReadWholeFile(forward), "one");
    ReplaceFileContents(forward, "two");
    EXPECT_EQ(ReadWholeFile(path), "two");
    EXPECT_EQ(Names(), std::vector<std::string>{"curve.Ps"});
}

TEST_F(TextFileWin32, LineEndsAndEveryByteAreKept) {
    const std::string path = WindowsPath("table.dt");
    const std::string bytes("a\r\nb\nc\rd\x1a\r\n\0\xff", 13);
    ReplaceFileContents(path, bytes);
    EXPECT_EQ(ReadWholeFile(path), bytes);
}

TEST_F(TextFileWin32, AReadOnlyFileIsRefusedAndKept) {
    const std::string path = WindowsPath("thermograph.INI");
    ReplaceFileContents(path, "[Set]\r\nXMax=6\r\n");
    fs::permissions(Utf8Path(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    ASSERT_NE(GetFileAttributesW(Utf8Path(path).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    try {
        ReplaceFileContents(path, "[Set]\r\nXMax=7\r\n");
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const EFileError& error) {
        EXPECT_EQ(error.Message(), "Cannot create file " + path);
    }
    EXPECT_EQ(ReadWholeFile(path), "[Set]\r\nXMax=6\r\n");
    EXPECT_EQ(Names(), std::vector<std::string>{"thermograph.INI"});
}

TEST_F(TextFileWin32, FoldersAndMissingFilesCannotBeOpened) {
    for (const std::string& path : {folder.u8string(), WindowsPath("missing.Ps")}) {
        try {
            ReadWholeFile(path);
            ADD_FAILURE() << "read " << path;
        } catch (const EFileError& error) {
            EXPECT_EQ(error.Message(), "Cannot open file " + path);
        }
    }
}

// The temporary file's name does not grow with the target's: a name at the system's limit saves.
TEST_F(TextFileWin32, ALongNameStillSavesAndLeavesNoTemporaryBehind) {
    const std::string name = std::string(240, 'n') + ".Ps";
    ReplaceFileContents(WindowsPath(name), "curve");
    EXPECT_EQ(ReadWholeFile(WindowsPath(name)), "curve");
    EXPECT_EQ(Names(), std::vector<std::string>{name});
}

// A kill during a save leaves its temporary file; the next save removes it once its writer is gone.
TEST_F(TextFileWin32, TemporariesOfProcessesThatNoLongerRunAreRemoved) {
    // Process ids are multiples of four: this one belongs to no process.
    const std::string gone = ".~tg2147483644.0";
    const std::string running = ".~tg" + std::to_string(GetCurrentProcessId()) + ".7";
    const std::string other = ".~tgnotes.txt";
    for (const std::string& name : {gone, running, other})
        ReplaceFileContents(WindowsPath(name), "left");
    ReplaceFileContents(WindowsPath("curve.Ps"), "curve");
    std::vector<std::string> names = Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{running, other, "curve.Ps"}));
}

TEST_F(TextFileWin32, AFailedSaveGivesTheSystemsReason) {
    const std::string path = WindowsPath("missing\\curve.Ps");
    try {
        ReplaceFileContents(path, "curve");
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const EFileError& error) {
        const std::string prefix = "Cannot create file " + path + ": ";
        EXPECT_EQ(error.Message().rfind(prefix, 0), 0u) << error.Message();
        EXPECT_GT(error.Message().size(), prefix.size()) << error.Message();
        EXPECT_EQ(error.Message().find("system error"), std::string::npos) << error.Message();
    }
}

} // namespace
