#pragma once

#include "base/TextFile.h"

#include <QByteArray>

#include <string>
#include <string_view>

// Replaces the file with the bytes atomically (see ReplaceFileContents).
inline void ReplaceFileBytes(const std::string& path, const QByteArray& bytes) {
    ReplaceFileContents(path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}
