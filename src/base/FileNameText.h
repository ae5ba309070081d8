#pragma once

#include <string>
#include <string_view>

// The file name itself: the path's last component.
std::string_view FileNameOf(std::string_view path);

// Whether the file name itself (the path's last component) has an extension: a dot in the
// folders' names does not count.
bool FileNameHasExtension(std::string_view path);

// The path with extension (".Ps") added when its file name has none.
std::string WithDefaultExtension(const std::string& path, std::string_view extension);
