/*
 * Checks that WriteRunInfo and ReadRunInfo keep a run's details in an INI file beside the run. The
 * file is named after the run with ".info" added, has a [Run] section and is written as UTF-8 with
 * CR LF line ends. Values come back exactly as written apart from whitespace at their ends. A
 * missing file reads as empty info, and a file that cannot be read gives an EFileError that names
 * it.
 */
#include "catalogue/RunInfo.h"

#include "base/Exception.h"
#include "support/FileBytes.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class RunInfoTest : public ::testing::Test {
protected:
    void TearDown() override { fs::remove_all(folder); }

    std::string RunFile() const { return (folder / "2026-12-13_09-15-00.Ps").u8string(); }

    fs::path folder = CreateUniqueFolder("runinfo-");
};

// Job, Profile, Norm and Station are fixed, so the cases differ only in board, operator and note.
RunInfo Info(std::string board, std::string operatorName, std::string note) {
    RunInfo info;
    info.Board = std::move(board);
    info.Operator = std::move(operatorName);
    info.Job = "J-7";
    info.Note = std::move(note);
    info.Profile = "BGA rework";
    info.Norm = "SAC305.ini";
    info.Station = "bench-2";
    return info;
}

TEST_F(RunInfoTest, ValuesReadBackAsTheyWereWritten) {
    // The values try non-ASCII text, backslashes and a real line break, and text that looks like a
    // section header or a comment; each has to come back unchanged.
    const RunInfo cases[] = {
        Info("SN12345", "Anna", "first board"),
        Info("板-0042", "Müller", "Ölfleck; ¼ der Kugeln = neu"),
        Info("A\\B", "x=y", "two lines\nand a back\\slash\\n not a break"),
        Info("[Run]", "; no comment", "# nor this"),
        Info("", "", ""),
    };
    for (const RunInfo& info : cases) {
        WriteRunInfo(RunFile(), info);
        EXPECT_EQ(ReadRunInfo(RunFile()), info) << info.Board;
    }
}

TEST_F(RunInfoTest, AScannersEnterAndSpacesAtTheEndsAreNotStored) {
    // A scanner's trailing CR LF, plain LF, leading spaces and a trailing tab are all trimmed
    // before storing.
    RunInfo scanned = Info("  SN-98765\r\n", "Anna\n", " note \t");
    WriteRunInfo(RunFile(), scanned);
    const RunInfo read = ReadRunInfo(RunFile());
    EXPECT_EQ(read.Board, "SN-98765");
    EXPECT_EQ(read.Operator, "Anna");
    EXPECT_EQ(read.Note, "note");
}

TEST_F(RunInfoTest, LiesBesideTheRunAsAnIniFileInUtf8) {
    WriteRunInfo(RunFile(), Info("SN1", "Zoë", ""));
    EXPECT_EQ(RunInfoPath(RunFile()), RunFile() + ".info");
    const std::string text = ReadBytes(RunInfoPath(RunFile()));
    EXPECT_EQ(text.rfind("[Run]\r\n", 0), 0u) << text;
    // The non-ASCII letter has to appear as its UTF-8 bytes, on a line that ends in CR LF.
    EXPECT_NE(text.find("Operator=Zo\xC3\xAB\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Board=SN1\r\n"), std::string::npos) << text;
}

TEST_F(RunInfoTest, AMissingFileIsEmptyInfo) {
    EXPECT_EQ(ReadRunInfo(RunFile()), RunInfo{});
}

TEST_F(RunInfoTest, AFileThatCannotBeReadIsAnErrorNamingIt) {
    // A folder at the info path makes the read fail, not read as missing.
    fs::create_directory(RunInfoPath(RunFile()));
    try {
        ReadRunInfo(RunFile());
        FAIL() << "no error";
    } catch (const EFileError& error) {
        EXPECT_NE(error.Message().find(RunInfoPath(RunFile())), std::string::npos) << error.Message();
    }
}

TEST_F(RunInfoTest, AnInfoWrittenByHandReadsItsKeysInAnyCase) {
    // The hand-written file uses LF line ends, a comment line, a lowercase section name and spaces
    // around "=", and these are all still read; a key that is absent reads as empty.
    std::ofstream(RunInfoPath(RunFile()), std::ios::binary) << "; by hand\n[run]\nboard = X-1\nJOB=7\n";
    const RunInfo read = ReadRunInfo(RunFile());
    EXPECT_EQ(read.Board, "X-1");
    EXPECT_EQ(read.Job, "7");
    EXPECT_EQ(read.Operator, "");
}

} // namespace
