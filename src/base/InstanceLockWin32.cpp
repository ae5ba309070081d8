#include "base/InstanceLock.h"

#include "base/SystemMessage.h"
#include "base/Utf8Path.h"

#include <cstdlib>
#include <string>

#include <windows.h>

namespace {

// The byte that is locked lies far beyond the process id, so that others can still read the id.
constexpr DWORD LockedByte = 0x40000000;

OVERLAPPED AtLockedByte() {
    OVERLAPPED at{};
    at.Offset = LockedByte;
    return at;
}

long ProcessIdIn(HANDLE file) {
    char text[32] = {};
    DWORD got = 0;
    OVERLAPPED start{};
    if (!ReadFile(file, text, sizeof text - 1, &got, &start))
        return 0;
    return std::strtol(text, nullptr, 10);
}

// Creating the file is refused in a read-only folder (or on a write-protected disk); a path
// that exists, even as a folder, or any other failure is no such case.
bool IsReadOnlyFolder(DWORD error, const std::wstring& path) {
    return (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT) &&
           GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
}

} // namespace

// Opened without FILE_SHARE_DELETE: while this process runs, nobody can delete or rename the
// file and lock a new one in its place.
InstanceLock::InstanceLock(const std::string& lockPath) : path(lockPath) {
    const std::wstring widePath = WidePath(path);
    const HANDLE file =
        CreateFileW(widePath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (IsReadOnlyFolder(error, widePath))
            return;
        outcome = Outcome::Refused;
        reason = "Cannot lock file " + path + ": " + SystemMessage(error);
        return;
    }
    OVERLAPPED at = AtLockedByte();
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
        const DWORD error = GetLastError();
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
            outcome = Outcome::HeldByOther;
            otherProcessId = ProcessIdIn(file);
        } else {
            outcome = Outcome::Refused;
            reason = "Cannot lock file " + path + ": " + SystemMessage(error);
        }
        CloseHandle(file);
        return;
    }
    handle = file;
    outcome = Outcome::Held;
    // The holder's id, for the message the next instance shows; the lock works without it.
    const std::string id = std::to_string(GetCurrentProcessId()) + "\r\n";
    DWORD written = 0;
    OVERLAPPED start{};
    if (SetEndOfFile(file))
        WriteFile(file, id.data(), static_cast<DWORD>(id.size()), &written, &start);
}

InstanceLock::~InstanceLock() {
    if (handle == nullptr)
        return;
    CloseHandle(static_cast<HANDLE>(handle));
    // Fails, harmlessly, when a new instance has opened the file since: it keeps it.
    DeleteFileW(WidePath(path).c_str());
}
