#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A file that grows by appends, each of which is on disk when it returns, so that a crash
// or a power cut loses at most the append under way. While an AppendFile has it open, the
// file is held: OpenUnlessHeld from this or another process finds it taken. Paths are
// UTF-8; failures raise EFileError naming the path.
class AppendFile {
public:
    // Creates the file; empty when a file of that name exists already.
    // "Cannot create file <path>" when it cannot be created otherwise.
    static std::optional<AppendFile> Create(const std::string& path);
    // Opens an existing file for writing at its end; empty when another AppendFile holds it.
    // "Cannot open file <path>" when it cannot be opened.
    static std::optional<AppendFile> OpenUnlessHeld(const std::string& path);

    AppendFile(AppendFile&& other) noexcept;
    AppendFile& operator=(AppendFile&& other) noexcept;
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;
    // Closes the file if Close has not (errors are not reported here).
    ~AppendFile();

    const std::string& Path() const { return path; }

    // Appends the text and returns once it is on disk. "Cannot write file <path>".
    void Append(std::string_view text);
    // Cuts the file to its first length bytes, on disk when it returns. "Cannot write file <path>".
    void Truncate(std::uint64_t length);
    // Closes now, so that a failure can be reported ("Cannot write file <path>").
    void Close();

private:
    // The handle of no open file, the same on every platform (-1, INVALID_HANDLE_VALUE).
    static constexpr std::intptr_t Closed = -1;

    AppendFile(std::string path, std::intptr_t handle);
    // Closes the handle if it is open, without reporting errors.
    void CloseQuietly() noexcept;

    std::string path;
    std::intptr_t handle;
};

// Puts the folder's entries on disk, so that a file just created or removed there stays so
// after a power cut; where the platform does that by itself, nothing.
void SyncFolder(const std::string& folder);
