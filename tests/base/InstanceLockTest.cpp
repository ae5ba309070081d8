#include "base/InstanceLock.h"

#include "support/UniqueFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include "support/AsNobody.h"

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

long ThisProcessId() {
#ifdef _WIN32
    return static_cast<long>(GetCurrentProcessId());
#else
    return static_cast<long>(::getpid());
#endif
}

class InstanceLockTest : public testing::Test {
protected:
    void TearDown() override { fs::remove_all(folder); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().u8string());
        return names;
    }

    const fs::path folder = CreateUniqueFolder("instancelock-");
    const std::string settings = (folder / "thermograph.INI").u8string();
    const std::string path = InstanceLock::PathFor(settings);
};

TEST_F(InstanceLockTest, ASecondInstanceIsRefusedAndToldTheHoldersId) {
    EXPECT_EQ(path, settings + ".lock");
    {
        const InstanceLock first(path);
        ASSERT_EQ(first.Result(), InstanceLock::Outcome::Held);
        const InstanceLock second(path);
        EXPECT_EQ(second.Result(), InstanceLock::Outcome::HeldByOther);
        EXPECT_EQ(second.OtherProcessId(), ThisProcessId());
    }
    const InstanceLock afterwards(path);
    EXPECT_EQ(afterwards.Result(), InstanceLock::Outcome::Held);
}

TEST_F(InstanceLockTest, ACleanExitLeavesNothingBehind) {
    { const InstanceLock held(path); }
    EXPECT_EQ(Names(), std::vector<std::string>{});
}

// Deleting the lock file once let a new instance lock a new file beside the old, still held one.
TEST_F(InstanceLockTest, DeletingTheLockFileLetsNoSecondInstanceIn) {
    const InstanceLock first(path);
    ASSERT_EQ(first.Result(), InstanceLock::Outcome::Held);
    std::error_code ignored;
    const bool deleted = fs::remove(fs::u8path(path), ignored);
#ifdef _WIN32
    EXPECT_FALSE(deleted) << "the held lock file could be deleted";
#else
    EXPECT_TRUE(deleted);
#endif
    const InstanceLock second(path);
    EXPECT_EQ(second.Result(), InstanceLock::Outcome::HeldByOther);
}

// A folder in the lock file's place once made the lock "unavailable" and let every instance run.
TEST_F(InstanceLockTest, AFolderInTheLockFilesPlaceLetsNoSecondInstanceIn) {
    fs::create_directory(fs::u8path(path));
    const InstanceLock first(path);
    const InstanceLock second(path);
#ifdef _WIN32
    // There the file is the lock: without it the program refuses to start and says why.
    EXPECT_EQ(first.Result(), InstanceLock::Outcome::Refused);
    EXPECT_EQ(first.Reason().rfind("Cannot lock file " + path + ": ", 0), 0u) << first.Reason();
    EXPECT_GT(first.Reason().size(), ("Cannot lock file " + path + ": ").size());
#else
    // There the folder is the lock, which the file in the way does not touch.
    EXPECT_EQ(first.Result(), InstanceLock::Outcome::Held);
    EXPECT_EQ(second.Result(), InstanceLock::Outcome::HeldByOther);
#endif
    EXPECT_NE(second.Result(), InstanceLock::Outcome::Held);
    EXPECT_NE(second.Result(), InstanceLock::Outcome::Unavailable);
    EXPECT_TRUE(fs::is_directory(fs::u8path(path)));
}

TEST_F(InstanceLockTest, AMissingFolderIsRefusedNamingIt) {
    const std::string missing = (folder / "missing").u8string();
    const InstanceLock lock(InstanceLock::PathFor(missing + "/thermograph.INI"));
    EXPECT_EQ(lock.Result(), InstanceLock::Outcome::Refused);
    EXPECT_NE(lock.Reason().find(missing), std::string::npos) << lock.Reason();
}

#ifndef _WIN32
// A killed holder leaves the lock file behind, but not the lock.
TEST_F(InstanceLockTest, TheLockEndsWithItsProcessHoweverItEnds) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const InstanceLock held(path);
        const char state = held.Result() == InstanceLock::Outcome::Held ? 'h' : 'x';
        [[maybe_unused]] const ssize_t written = ::write(ready[1], &state, 1);
        ::pause();
        ::_exit(0);
    }
    char state = 0;
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    EXPECT_EQ(state, 'h');
    {
        const InstanceLock refused(path);
        EXPECT_EQ(refused.Result(), InstanceLock::Outcome::HeldByOther);
        EXPECT_EQ(refused.OtherProcessId(), static_cast<long>(child));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(fs::exists(path));
    const InstanceLock taken(path);
    EXPECT_EQ(taken.Result(), InstanceLock::Outcome::Held);
    EXPECT_EQ(taken.OtherProcessId(), 0);
}

// The folder is locked whether or not it may be written; only the process id goes unrecorded.
TEST_F(InstanceLockTest, AReadOnlyFolderIsStillLocked) {
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    const int outcome = RunAsNobody([&] {
        const InstanceLock first(path);
        const InstanceLock second(path);
        return first.Result() == InstanceLock::Outcome::Held &&
                       second.Result() == InstanceLock::Outcome::HeldByOther
                   ? 0
                   : 1;
    });
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(Names(), std::vector<std::string>{});
}
#endif

} // namespace
