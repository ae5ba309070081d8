/*
 * Finds a path's file name, the part after its last separator, and appends an extension only when
 * that name holds no dot; on Windows a colon also separates.
 */
#include "base/FileNameText.h"

namespace {

#ifdef _WIN32
constexpr std::string_view Separators = "/\\:";
#else
constexpr std::string_view Separators = "/";
#endif

} // namespace

std::string_view FileNameOf(std::string_view path) {
    // With no separator the whole path is the name; a path ending in a separator gives an empty
    // name.
    const std::size_t lastSeparator = path.find_last_of(Separators);
    return lastSeparator == std::string_view::npos ? path : path.substr(lastSeparator + 1);
}

bool FileNameHasExtension(std::string_view path) {
    return FileNameOf(path).find('.') != std::string_view::npos;
}

std::string WithDefaultExtension(const std::string& path, std::string_view extension) {
    if (FileNameHasExtension(path))
        return path;
    return path + std::string(extension);
}
