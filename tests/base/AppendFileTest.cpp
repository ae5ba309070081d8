/*
 * Checks AppendFile on a fresh file in a unique folder per test. Appends reach the file as soon as
 * each call returns, and Create refuses to replace an existing file. A file opened by one
 * AppendFile cannot be opened again until it is closed. A missing folder or file raises
 * EFileError.
 */
#include "base/AppendFile.h"

#include "base/Exception.h"

#include "support/FileBytes.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Each test gets a new folder, and TearDown removes it with every file written into it.
class AppendFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = CreateUniqueFolder("appendfile-");
        path = (folder / "run.Ps").string();
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    std::string path;
};

TEST_F(AppendFileTest, AppendsAreInTheFileAsSoonAsTheyReturn) {
    std::optional<AppendFile> file = AppendFile::Create(path);
    ASSERT_TRUE(file);
    file->Append("header\r\n");
    EXPECT_EQ(ReadBytes(path), "header\r\n");
    file->Append("line 1\r\n");
    file->Append("");
    EXPECT_EQ(ReadBytes(path), "header\r\nline 1\r\n");
    // Truncate(8) keeps just the eight bytes of "header\r\n", so the next append follows the
    // header directly.
    file->Truncate(8);
    file->Append("line 2\r\n");
    EXPECT_EQ(ReadBytes(path), "header\r\nline 2\r\n");
    file->Close();
    // A second Close must not raise.
    file->Close();
}

TEST_F(AppendFileTest, CreateNeverReplacesAFile) {
    std::ofstream(path) << "kept";
    EXPECT_FALSE(AppendFile::Create(path));
    EXPECT_EQ(ReadBytes(path), "kept");
    EXPECT_THROW(AppendFile::Create((folder / "missing" / "run.Ps").string()), EFileError);
}

TEST_F(AppendFileTest, AnOpenFileIsHeldUntilItIsClosed) {
    std::optional<AppendFile> writer = AppendFile::Create(path);
    ASSERT_TRUE(writer);
    EXPECT_FALSE(AppendFile::OpenUnlessHeld(path));
    writer->Close();
    std::optional<AppendFile> repairer = AppendFile::OpenUnlessHeld(path);
    ASSERT_TRUE(repairer);
    EXPECT_FALSE(AppendFile::OpenUnlessHeld(path));
    // The writer closed without appending, so the file is empty and the repairer's text becomes
    // its whole content.
    repairer->Append("at the end");
    EXPECT_EQ(ReadBytes(path), "at the end");
    try {
        AppendFile::OpenUnlessHeld((folder / "missing.Ps").string());
        FAIL() << "no error";
    } catch (const EFileError& error) {
        EXPECT_EQ(error.Message(), "Cannot open file " + (folder / "missing.Ps").string());
    }
}

} // namespace
