#include "base/Exception.h"
#include "base/IniFile.h"
#include "base/TextFile.h"
#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <unistd.h>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#endif

namespace fs = std::filesystem;

namespace {

class HostileFilesTest : public testing::Test {
protected:
    void SetUp() override { folder = CreateUniqueFolder("hostile-").u8string(); }
    void TearDown() override { fs::remove_all(folder); }

#ifndef _WIN32
    std::string Fifo(const std::string& name) const {
        const std::string path = folder + "/" + name;
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    // Runs the read on a thread and fails the test when it does not come back soon;
    // a writer that opens and closes the FIFO then releases the stuck read.
    template <typename Read> void ExpectPromptReturn(const std::string& fifo, Read read) {
        auto result = std::async(std::launch::async, read);
        if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ADD_FAILURE() << "reading a FIFO did not return";
            const int writer = ::open(fifo.c_str(), O_WRONLY);
            ::close(writer);
        }
        result.get();
    }
#endif

    std::string folder;
};

// Notepad saves UTF-8 with a byte-order mark; the first section must still count, and a
// save must change the key in place rather than add a second section.
TEST_F(HostileFilesTest, AByteOrderMarkDoesNotHideTheFirstSection) {
    const std::string path = folder + "/thermograph.INI";
    const std::string text = "\xEF\xBB\xBF[Ports]\r\nCOM1=/dev/ttyUSB7\r\n[Set]\r\nXMax=9\r\n";
    std::ofstream(path, std::ios::binary) << text;
    IniFile settings(path);
    EXPECT_EQ(settings.ReadString("Ports", "COM1", "none"), "/dev/ttyUSB7");
    EXPECT_EQ(settings.ReadSection("Ports").size(), 1u);
    settings.WriteInteger("Ports", "Baud", 1);
    settings.WriteInteger("Set", "XMax", 10);
    EXPECT_EQ(ReadWholeFile(path),
              "\xEF\xBB\xBF[Ports]\r\nCOM1=/dev/ttyUSB7\r\nBaud=1\r\n[Set]\r\nXMax=10\r\n");

    // A [Set] right after the mark is read, and written in place rather than appended again.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF[Set]\r\nXMax=9\r\n";
    EXPECT_EQ(settings.ReadInteger("Set", "XMax", 6), 9);
    settings.WriteInteger("Set", "XMax", 12);
    EXPECT_EQ(ReadWholeFile(path), "\xEF\xBB\xBF[Set]\r\nXMax=12\r\n");

    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF";
    settings.WriteInteger("Set", "XMax", 1);
    EXPECT_EQ(ReadWholeFile(path), "\xEF\xBB\xBF[Set]\r\nXMax=1\r\n");

    // The same bytes later in the file are text like any other: a key after them starts a line.
    std::ofstream(path, std::ios::binary) << "[Set]\n\xEF\xBB\xBF";
    settings.WriteInteger("Set", "XMax", 2);
    EXPECT_EQ(settings.ReadInteger("Set", "XMax", 0), 2);
}

// FIFOs, forked processes and the temporary names are those of POSIX systems.
#ifndef _WIN32

TEST_F(HostileFilesTest, AFifoOrADeviceIsRefusedAtOnceNamingThePath) {
    const std::string fifo = Fifo("curves.Ps");
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        ExpectPromptReturn(fifo, [&] {
            try {
                ReadWholeFile(path);
                ADD_FAILURE() << "no error for " << path;
            } catch (const EFileError& error) {
                EXPECT_EQ(error.Message(), "Cannot open file " + path + ": it is not a regular file");
            }
        });
    }
}

TEST_F(HostileFilesTest, ASettingsFileThatIsAFifoReadsAsMissingAndCannotBeWritten) {
    const std::string fifo = Fifo("thermograph.INI");
    IniFile settings(fifo);
    ExpectPromptReturn(fifo, [&] { EXPECT_EQ(settings.ReadInteger("Set", "XMax", 6), 6); });
    ExpectPromptReturn(fifo, [&] { EXPECT_THROW(settings.WriteInteger("Set", "XMax", 7), EIniFileError); });
}

// A save killed part-way once left "name.Ps.~PID.0" behind for good.
TEST_F(HostileFilesTest, TemporaryFilesOfProcessesThatNoLongerRunAreRemovedAtTheNextSave) {
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string stale = ".~tg" + std::to_string(gone) + ".0";
    const std::vector<std::string> kept = {
        ".~tg1.0",                                  // its writer still runs
        ".~tg" + std::to_string(::getpid()) + ".3", // this process's own
        "notes.~tg5.0",                             // not a temporary name
        ".~tg" + std::to_string(gone) + ".x",       // not a temporary name either
    };
    for (const std::string& name : kept)
        std::ofstream(folder + "/" + name) << "x";
    std::ofstream(folder + "/" + stale) << std::string(1000, 'x');

    ReplaceFileContents(folder + "/curve.Ps", "saved");
    EXPECT_FALSE(fs::exists(folder + "/" + stale));
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(folder + "/" + name)) << name;
    EXPECT_EQ(ReadWholeFile(folder + "/curve.Ps"), "saved");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 5);
}

// The temporary name once grew with the target's and passed the 255 bytes a name may have.
TEST_F(HostileFilesTest, ATargetWithTheLongestNameCanBeSaved) {
    const std::string path = folder + "/" + std::string(252, 'n') + ".Ps";
    ReplaceFileContents(path, "saved");
    EXPECT_EQ(ReadWholeFile(path), "saved");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

#endif

} // namespace
