#pragma once

#include <cstdio>
#include <string>

// Every received frame as one line of hex bytes, flushed at once so a reader sees it before the reply.
class FrameLog {
public:
    // An empty path logs nothing.
    explicit FrameLog(const std::string& path);
    ~FrameLog();
    FrameLog(const FrameLog&) = delete;
    FrameLog& operator=(const FrameLog&) = delete;

    void Record(const std::string& frame);

private:
    std::FILE* file = nullptr;
};
