/*
 * Implements AppendFile with Windows file handles: the hold is a share mode that refuses any other
 * writer, and each append or cut is flushed before it returns.
 */
#include "base/AppendFile.h"

#include "base/Exception.h"
#include "base/Utf8Path.h"

#include <algorithm>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

HANDLE Native(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// Others may read the file while it is held, but nobody else may open it for writing.
HANDLE OpenHeld(const std::string& path, DWORD disposition) {
    // A second OpenHeld of a held file fails with ERROR_SHARING_VIOLATION, which is how
    // OpenUnlessHeld tells a held file from a missing one.
    return CreateFileW(WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                       disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

void AppendFile::CloseQuietly() noexcept {
    if (handle != Closed)
        CloseHandle(Native(handle));
    handle = Closed;
}

std::optional<AppendFile> AppendFile::Create(const std::string& path) {
    const HANDLE file = OpenHeld(path, CREATE_NEW);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS)
        return std::nullopt;
    if (file == INVALID_HANDLE_VALUE)
        throw EFileError("Cannot create file " + path);
    return AppendFile(path, reinterpret_cast<std::intptr_t>(file));
}

std::optional<AppendFile> AppendFile::OpenUnlessHeld(const std::string& path) {
    const HANDLE file = OpenHeld(path, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION)
        return std::nullopt;
    if (file == INVALID_HANDLE_VALUE)
        throw EFileError("Cannot open file " + path);
    // The handle is not opened for appending, so writes go at the file pointer; it starts at the
    // end here, and no other handle may write, so it stays there.
    LARGE_INTEGER end{};
    if (!SetFilePointerEx(file, end, nullptr, FILE_END)) {
        // No AppendFile owns the handle yet, so it is closed by hand before raising.
        CloseHandle(file);
        throw EFileError("Cannot open file " + path);
    }
    return AppendFile(path, reinterpret_cast<std::intptr_t>(file));
}

void AppendFile::Append(std::string_view text) {
    while (!text.empty()) {
        // WriteFile takes a DWORD length, so text is written in pieces of at most 1 GiB: 2.5 GiB
        // goes in three calls.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(Native(handle), text.data(), chunk, &written, nullptr) || written == 0)
            throw EFileError("Cannot write file " + path);
        text.remove_prefix(written);
    }
    if (!FlushFileBuffers(Native(handle)))
        throw EFileError("Cannot write file " + path);
}

void AppendFile::Truncate(std::uint64_t length) {
    LARGE_INTEGER position{};
    position.QuadPart = static_cast<LONGLONG>(length);
    // Moving the pointer to length and ending the file there also leaves later appends starting at
    // the new end.
    if (!SetFilePointerEx(Native(handle), position, nullptr, FILE_BEGIN) || !SetEndOfFile(Native(handle)) ||
        !FlushFileBuffers(Native(handle)))
        throw EFileError("Cannot write file " + path);
}

void AppendFile::Close() {
    if (handle == Closed)
        return;
    const HANDLE closing = Native(handle);
    // Marked closed first, so a failing CloseHandle is never repeated by the destructor.
    handle = Closed;
    if (!CloseHandle(closing))
        throw EFileError("Cannot write file " + path);
}

// NTFS puts a folder's entries on disk with its own journal.
void SyncFolder(const std::string&) {}
