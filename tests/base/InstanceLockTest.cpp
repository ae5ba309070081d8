// The lock is built on flock, which only POSIX systems have.
#ifndef _WIN32

#include "base/InstanceLock.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class InstanceLockTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "instancelock-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        path = InstanceLock::PathFor(folder + "/thermograph.INI");
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string folder;
    std::string path;
};

TEST_F(InstanceLockTest, ASecondInstanceIsRefusedAndToldTheHoldersId) {
    EXPECT_EQ(path, folder + "/thermograph.INI.lock");
    {
        const InstanceLock first(path);
        ASSERT_EQ(first.Result(), InstanceLock::Outcome::Held);
        const InstanceLock second(path);
        EXPECT_EQ(second.Result(), InstanceLock::Outcome::HeldByOther);
        EXPECT_EQ(second.OtherProcessId(), static_cast<long>(::getpid()));
    }
    const InstanceLock afterwards(path);
    EXPECT_EQ(afterwards.Result(), InstanceLock::Outcome::Held);
}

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
}

TEST_F(InstanceLockTest, NoLockFileWhereNoneCanBeMadeLetsTheProgramRun) {
    const InstanceLock lock(folder + "/missing/thermograph.INI.lock");
    EXPECT_EQ(lock.Result(), InstanceLock::Outcome::Unavailable);
}

} // namespace

#endif
