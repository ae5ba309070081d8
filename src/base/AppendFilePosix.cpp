/*
 * Implements AppendFile with POSIX descriptors: the descriptor is the handle, an exclusive flock
 * on it is the hold, and each append or cut is followed by a sync before it returns.
 */
#include "base/AppendFile.h"

#include "base/Exception.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Holds the file for as long as this descriptor is open; false when another holder has it.
bool Hold(int fd) {
    // Non-blocking, so a held file fails at once instead of waiting; only an interrupted call is
    // retried.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

} // namespace

void AppendFile::CloseQuietly() noexcept {
    if (handle != Closed)
        ::close(static_cast<int>(handle));
    handle = Closed;
}

std::optional<AppendFile> AppendFile::Create(const std::string& path) {
    // O_EXCL makes creation fail with EEXIST when the name exists; O_APPEND sends every write to
    // the end.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST)
        return std::nullopt;
    if (fd < 0)
        throw EFileError("Cannot create file " + path);
    // Owning the descriptor before Hold means a throw below still closes it.
    AppendFile file(path, fd);
    if (!Hold(fd))
        throw EFileError("Cannot create file " + path);
    return file;
}

std::optional<AppendFile> AppendFile::OpenUnlessHeld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        throw EFileError("Cannot open file " + path);
    AppendFile file(path, fd);
    if (!Hold(fd)) {
        // Only EWOULDBLOCK means another holder; any other flock error raises.
        if (errno == EWOULDBLOCK)
            return std::nullopt;
        throw EFileError("Cannot open file " + path);
    }
    return file;
}

void AppendFile::Append(std::string_view text) {
    const int fd = static_cast<int>(handle);
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure, so the loop cannot spin; a short write goes on
        // with the rest.
        if (written <= 0)
            throw EFileError("Cannot write file " + path);
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    if (::fdatasync(fd) != 0)
        throw EFileError("Cannot write file " + path);
}

void AppendFile::Truncate(std::uint64_t length) {
    const int fd = static_cast<int>(handle);
    if (::ftruncate(fd, static_cast<off_t>(length)) != 0 || ::fsync(fd) != 0)
        throw EFileError("Cannot write file " + path);
}

void AppendFile::Close() {
    if (handle == Closed)
        return;
    const int fd = static_cast<int>(handle);
    // Marked closed first, so a failing close is never retried by the destructor.
    handle = Closed;
    if (::close(fd) != 0)
        throw EFileError("Cannot write file " + path);
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw EFileError("Cannot open file " + folder);
    // The folder's descriptor is closed whether or not the sync worked.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced)
        throw EFileError("Cannot write file " + folder);
}
