#include "base/AppendFile.h"

#include <utility>

// What does not depend on the platform; opening, appending and closing live beside this file.

AppendFile::AppendFile(std::string path, std::intptr_t handle) : path(std::move(path)), handle(handle) {}

AppendFile::AppendFile(AppendFile&& other) noexcept
    : path(std::move(other.path)), handle(std::exchange(other.handle, Closed)) {}

AppendFile& AppendFile::operator=(AppendFile&& other) noexcept {
    if (this != &other) {
        CloseQuietly();
        path = std::move(other.path);
        handle = std::exchange(other.handle, Closed);
    }
    return *this;
}

AppendFile::~AppendFile() {
    CloseQuietly();
}
