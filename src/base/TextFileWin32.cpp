#include "base/TextFile.h"

#include "base/Exception.h"
#include "base/SystemMessage.h"
#include "base/TemporaryName.h"
#include "base/Utf8Path.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#ifndef NOMINMAX // the C++ library may have defined it already
#define NOMINMAX
#endif
#include <windows.h>

namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE handle) : handle(handle) {}
    ~FileHandle() {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE Get() const { return handle; }
    bool Close() {
        const HANDLE closing = handle;
        handle = INVALID_HANDLE_VALUE;
        return CloseHandle(closing) != 0;
    }

private:
    HANDLE handle;
};

// The one way a file is opened to be read. Others may read meanwhile, but not write.
HANDLE OpenForReading(const std::string& path) {
    const HANDLE handle = CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw EFileError("Cannot open file " + path);
    return handle;
}

// ": <the system's words>" for a failure's error code, so that the message says why.
std::string Reason(DWORD error) {
    return ": " + SystemMessage(error);
}

std::string Utf8Name(const std::wstring& name) {
    return std::filesystem::path(name).u8string();
}

// A save cut short by a kill leaves its temporary file behind; the next save in that folder
// removes those whose writer no longer runs.
void RemoveStaleTemporaries(const std::filesystem::path& folder) {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder / L".~tg*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const long writer = TemporaryNameWriter(Utf8Name(found.cFileName));
        if (writer == 0 || static_cast<DWORD>(writer) == GetCurrentProcessId())
            continue;
        const HANDLE process =
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(writer));
        // A process that does not run is an invalid parameter; one that may not be looked at still runs.
        if (process != nullptr)
            CloseHandle(process);
        else if (GetLastError() == ERROR_INVALID_PARAMETER)
            DeleteFileW((folder / found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// A name beside the target that no other file has yet, created exclusively.
HANDLE CreateTemporaryBeside(const std::filesystem::path& target, std::wstring& temporary) {
    const std::filesystem::path folder = target.parent_path();
    RemoveStaleTemporaries(folder);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary =
            (folder / Utf8Path(TemporaryName(static_cast<long>(GetCurrentProcessId()), attempt))).wstring();
        const HANDLE created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return created;
    }
    return INVALID_HANDLE_VALUE;
}

} // namespace

std::string ReadWholeFile(const std::string& path) {
    FileHandle file(OpenForReading(path));

    std::string bytes;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr))
            throw EFileError("Cannot read file " + path);
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    return bytes;
}

void ReadFileInBlocks(const std::string& path, const std::function<bool(std::string_view)>& consume) {
    FileHandle file(OpenForReading(path));
    std::vector<char> block(FileBlockSize);
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), block.data(), static_cast<DWORD>(block.size()), &got, nullptr))
            throw EFileError("Cannot read file " + path);
        if (got == 0 || !consume(std::string_view(block.data(), got)))
            return;
    }
}

void ReplaceFileContents(const std::string& path, std::string_view text) {
    const std::wstring target = WidePath(path);
    // A read-only file is refused, as opening it for writing would be.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        throw EFileError("Cannot create file " + path);
    std::wstring temporary;
    const HANDLE created = CreateTemporaryBeside(Utf8Path(path), temporary);
    FileHandle file(created);
    if (file.Get() == INVALID_HANDLE_VALUE)
        throw EFileError("Cannot create file " + path + Reason(GetLastError()));

    bool written = true;
    while (written && !text.empty()) {
        DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size(), 1u << 30));
        DWORD done = 0;
        written = WriteFile(file.Get(), text.data(), chunk, &done, nullptr) != 0;
        text.remove_prefix(done);
    }
    written = written && FlushFileBuffers(file.Get()) != 0;
    const DWORD writeError = GetLastError();
    if (!file.Close() || !written) {
        DeleteFileW(temporary.c_str());
        throw EFileError("Cannot write file " + path + Reason(written ? GetLastError() : writeError));
    }
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD moveError = GetLastError();
        DeleteFileW(temporary.c_str());
        throw EFileError("Cannot create file " + path + Reason(moveError));
    }
}
