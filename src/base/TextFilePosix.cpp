#include "base/TextFile.h"

#include "base/Exception.h"
#include "base/TemporaryName.h"

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd(fd) {}
    ~FileDescriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return fd; }
    // Closes now, so that a failing close can be reported.
    bool Close() {
        const int closing = fd;
        fd = -1;
        return ::close(closing) == 0;
    }

private:
    int fd;
};

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// ": <the system's text>" for the error number, as "No space left on device".
std::string Reason(int error) {
    return ": " + std::generic_category().message(error);
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A save cut short by a kill leaves its temporary file behind; the next save in that folder
// removes those whose writer no longer runs.
void RemoveStaleTemporaries(const std::string& folder) {
    DIR* entries = ::opendir(folder.c_str());
    if (entries == nullptr)
        return;
    while (const dirent* entry = ::readdir(entries)) {
        const long writer = TemporaryNameWriter(entry->d_name);
        if (writer != 0 && writer != ::getpid() && ::kill(static_cast<pid_t>(writer), 0) != 0 &&
            errno == ESRCH)
            ::unlinkat(::dirfd(entries), entry->d_name, 0);
    }
    ::closedir(entries);
}

// A name beside the target that no other file has yet, created exclusively.
int CreateTemporaryBeside(const std::string& path, std::string& temporaryPath) {
    const std::string folder = FolderOf(path);
    RemoveStaleTemporaries(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporaryPath = folder + "/" + TemporaryName(::getpid(), attempt);
        const int fd = ::open(temporaryPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The one way a file is opened to be read: a folder is refused like a missing file.
// Not blocking, so that a FIFO in the file's place cannot hold the open up; a FIFO would
// never end and a device such as /dev/zero would fill the memory, so only regular files are read.
FileDescriptor OpenForReading(const std::string& path, struct stat& info) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    const bool opened = fd >= 0 && ::fstat(fd, &info) == 0;
    if (opened && S_ISREG(info.st_mode))
        return FileDescriptor(fd);
    const bool special = opened && !S_ISDIR(info.st_mode);
    if (fd >= 0)
        ::close(fd);
    throw EFileError("Cannot open file " + path + (special ? ": it is not a regular file" : ""));
}

// As read, but going on after an interruption: the bytes read, 0 at the end, -1 on failure.
ssize_t ReadSome(int fd, char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer, size);
        if (got >= 0 || errno != EINTR)
            return got;
    }
}

// Linux's own limit on links followed in one path.
constexpr int MaxLinkHops = 40;

// The file that writing to path reaches: a symbolic link at path (or a chain of them) is
// followed, so that saving replaces the file it points to and the link stays a link. A
// relative link counts from the folder that holds it. A path that is no link comes back as it is.
bool FollowLinks(const std::string& path, std::string& target) {
    target = path;
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        struct stat link {};
        if (::lstat(target.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
            return true;
        // A link's size is its text's length (0 for some kernel-made links, which hold a path).
        std::string pointsTo(link.st_size > 0 ? static_cast<std::size_t>(link.st_size) : 4096, '\0');
        const ssize_t length = ::readlink(target.c_str(), pointsTo.data(), pointsTo.size());
        if (length < 0)
            return false;
        pointsTo.resize(static_cast<std::size_t>(length));
        const std::size_t folderEnd = target.rfind('/');
        if (pointsTo.empty() || pointsTo[0] == '/' || folderEnd == std::string::npos)
            target = pointsTo;
        else
            target = target.substr(0, folderEnd + 1) + pointsTo;
    }
    return false;
}

// A FIFO, a device or a socket is no file to save into: renaming over it would put a regular file
// in place of /dev/full or a pipe someone reads.
bool IsSpecialFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

// Replacing a file is writing to it: refused, as opening it for writing would be, when the
// file exists and this process may not write it, even though its folder would allow the rename.
bool MayReplace(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

} // namespace

std::string ReadWholeFile(const std::string& path) {
    struct stat info {};
    const FileDescriptor file = OpenForReading(path, info);

    // Read straight into the text, sized by the file; a file that grows meanwhile is read on.
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() + 65536);
        const ssize_t got = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw EFileError("Cannot read file " + path);
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return bytes;
}

void ReadFileInBlocks(const std::string& path, const std::function<bool(std::string_view)>& consume) {
    struct stat info {};
    const FileDescriptor file = OpenForReading(path, info);
    std::vector<char> block(FileBlockSize);
    for (;;) {
        const ssize_t got = ReadSome(file.Get(), block.data(), block.size());
        if (got < 0)
            throw EFileError("Cannot read file " + path);
        if (got == 0 || !consume(std::string_view(block.data(), static_cast<std::size_t>(got))))
            return;
    }
}

void ReplaceFileContents(const std::string& path, std::string_view text) {
    std::string target;
    if (!FollowLinks(path, target) || !MayReplace(target))
        throw EFileError("Cannot create file " + path);
    if (IsSpecialFile(target))
        throw EFileError("Cannot create file " + path + ": it is not a regular file");
    std::string temporaryPath;
    FileDescriptor file(CreateTemporaryBeside(target, temporaryPath));
    if (file.Get() < 0)
        throw EFileError("Cannot create file " + path + Reason(errno));

    // A replaced file keeps its permission bits.
    struct stat existing {};
    const bool keptMode = ::stat(target.c_str(), &existing) != 0 || !S_ISREG(existing.st_mode) ||
                          ::fchmod(file.Get(), existing.st_mode & 07777) == 0;

    bool written = keptMode && WriteAll(file.Get(), text) && ::fsync(file.Get()) == 0;
    int error = errno;
    if (!file.Close() && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temporaryPath.c_str());
        throw EFileError("Cannot write file " + path + Reason(error));
    }
    if (::rename(temporaryPath.c_str(), target.c_str()) != 0) {
        error = errno;
        ::unlink(temporaryPath.c_str());
        throw EFileError("Cannot create file " + path + Reason(error));
    }
}
