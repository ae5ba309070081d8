// Opens arbitrary bytes as a curve file. Errors of the program's exception family are the
// reader's answer to bad input; anything else is a fault. Whatever was read (all of it, or
// the points before an error) must save, load back and save again to the very same file.
#include "base/Exception.h"
#include "curves/ChartData.h"
#include "curves/CurveFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// In memory where the system offers it: every save is synced to its disk.
std::string Scratch(const char* name) {
    const std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return folder + "/curve_file_fuzzer." + std::to_string(::getpid()) + "." + name;
}

std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string input = Scratch("input.Ps");
    static const std::string first = Scratch("first.Ps");
    static const std::string second = Scratch("second.Ps");
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    ChartData chart;
    try {
        LoadCurveFile(chart, input);
    } catch (const Exception&) {
    }
    SaveCurveFile(chart, first);
    ChartData reloaded;
    LoadCurveFile(reloaded, first);
    SaveCurveFile(reloaded, second);
    if (Read(first) != Read(second)) {
        std::fprintf(stderr, "read points do not save and load to the same file\n");
        std::abort();
    }
    for (int channel = 0; channel < ChartData::ChannelCount; ++channel) {
        if (reloaded.PointCount(channel) != chart.PointCount(channel)) {
            std::fprintf(stderr, "a save and load changed the number of points\n");
            std::abort();
        }
        for (int i = 0; i < chart.PointCount(channel); ++i)
            if (reloaded.IsNullPoint(channel, i) != chart.IsNullPoint(channel, i)) {
                std::fprintf(stderr, "a save and load changed a null point\n");
                std::abort();
            }
    }
    return 0;
}
