#pragma once

#include <string_view>

// Windows editors such as Notepad put a UTF-8 byte-order mark in front of a text file;
// readers skip it so that it cannot hide the file's first section or header.
constexpr std::string_view Utf8ByteOrderMark = "\xEF\xBB\xBF";

inline bool StartsWithByteOrderMark(std::string_view text) {
    return text.substr(0, Utf8ByteOrderMark.size()) == Utf8ByteOrderMark;
}

inline std::string_view WithoutByteOrderMark(std::string_view text) {
    return StartsWithByteOrderMark(text) ? text.substr(Utf8ByteOrderMark.size()) : text;
}
