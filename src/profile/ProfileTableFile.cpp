#include "profile/ProfileTableFile.h"

#include "base/Exception.h"
#include "base/TextFile.h"
#include "profile/GridFile.h"

#include <filesystem>
#include <utility>

namespace {

// The message with the file's path in front, unless it names the file already.
std::string MessageNamingFile(const std::string& message, const std::string& path) {
    return message.find(path) != std::string::npos ? message : path + ": " + message;
}

} // namespace

ProfileTableFile::ProfileTableFile(std::string path) : path(std::move(path)) {}

void ProfileTableFile::Load(GridModel& grid) {
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::u8path(path), error))
        return;
    try {
        // A file that is there but cannot be read is kept aside like one that fails to load.
        if (!LoadGridFile(grid, path))
            unreadable = true;
    } catch (const Exception& failure) {
        unreadable = true;
        throw Exception(MessageNamingFile(failure.Message(), path));
    } catch (...) {
        unreadable = true;
        throw;
    }
}

void ProfileTableFile::SaveBytes(const std::string& bytes) {
    if (unreadable) {
        KeepUnreadableTableFile(path);
        unreadable = false;
    }
    ReplaceFileContents(path, bytes);
}
