#pragma once

#include <filesystem>
#include <string>

// The program's paths are UTF-8 texts. A std::filesystem::path made from a plain string would read it
// in the system's ANSI code page on Windows, so every path goes through here.
inline std::filesystem::path Utf8Path(const std::string& utf8) {
    return std::filesystem::u8path(utf8);
}

// The same path as the system's wide-character calls take it (UTF-16 on Windows).
inline std::wstring WidePath(const std::string& utf8) {
    return Utf8Path(utf8).wstring();
}
