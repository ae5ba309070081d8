#include "base/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

InstanceLock::InstanceLock(const std::string& lockPath) {
    fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        outcome = errno == EWOULDBLOCK ? Outcome::HeldByOther : Outcome::Unavailable;
        char text[32] = {};
        const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
        if (got > 0)
            otherProcessId = std::strtol(text, nullptr, 10);
        ::close(fd);
        fd = -1;
        return;
    }
    outcome = Outcome::Held;
    // The holder's id, for the message the next instance shows; the lock works without it.
    const std::string id = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, id.data(), id.size(), 0);
    }
}

InstanceLock::~InstanceLock() {
    if (fd >= 0)
        ::close(fd);
}
