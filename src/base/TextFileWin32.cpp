#include "base/TextFile.h"

#include "base/Exception.h"
#include "base/Utf8Path.h"

#include <algorithm>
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
    char text[256] = {};
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
                                  0, text, sizeof text, nullptr);
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' ' ||
                          text[length - 1] == '.'))
        --length;
    return length == 0 ? std::string() : ": " + std::string(text, length);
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
    HANDLE created = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && created == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = target + L".~" + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(attempt);
        created = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
        if (created == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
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
