#include "base/InstanceLock.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

long ProcessIdIn(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 0;
    char text[32] = {};
    const ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    return got > 0 ? std::strtol(text, nullptr, 10) : 0;
}

// The holder's id, for the message the next instance shows; the lock works without it.
bool WriteProcessId(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return false;
    const std::string id = std::to_string(::getpid()) + "\n";
    const bool written = ::write(fd, id.data(), id.size()) == static_cast<ssize_t>(id.size());
    ::close(fd);
    return written;
}

} // namespace

// A file named at the path could be deleted or replaced while it is locked, and a new one
// locked beside the old; the folder that holds the settings cannot.
InstanceLock::InstanceLock(const std::string& lockPath) : path(lockPath) {
    const std::string folderPath = FolderOf(path);
    folder = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        outcome = Outcome::Refused;
        reason = "Cannot lock folder " + folderPath + ": " + std::generic_category().message(errno);
        return;
    }
    if (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(folder);
        folder = -1;
        if (error == EWOULDBLOCK) {
            outcome = Outcome::HeldByOther;
            otherProcessId = ProcessIdIn(path);
        } else {
            outcome = Outcome::Refused;
            reason = "Cannot lock folder " + folderPath + ": " + std::generic_category().message(error);
        }
        return;
    }
    outcome = Outcome::Held;
    wroteLockFile = WriteProcessId(path);
}

InstanceLock::~InstanceLock() {
    if (folder < 0)
        return;
    // Removed while the folder is still locked, so that it never goes from under a new holder.
    if (wroteLockFile)
        ::unlink(path.c_str());
    ::close(folder);
}
