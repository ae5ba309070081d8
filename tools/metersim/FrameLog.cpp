/*
 * Logs each received frame as a line of hex to a file that is opened, and truncated, at
 * construction. With an empty path no file is opened and Record does nothing. Each line is flushed
 * as soon as it is written.
 */
#include "FrameLog.h"

#include "Frames.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

FrameLog::FrameLog(const std::string& path) {
    if (path.empty()) {
        return;
    }
    file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        throw std::runtime_error("cannot create the log " + path + ": " + std::strerror(errno));
    }
}

FrameLog::~FrameLog() {
    if (file != nullptr) {
        std::fclose(file);
    }
}

void FrameLog::Record(const std::string& frame) {
    if (file == nullptr) {
        return;
    }
    std::fprintf(file, "%s\n", HexBytes(frame).c_str());
    std::fflush(file);
}
