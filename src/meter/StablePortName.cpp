/*
 * Resolves device names to the files they lead to and compares them, so a serial port can be
 * matched against the links in a by-id folder; Target is the shared step and falls back to the
 * name itself when it cannot be resolved.
 */
#include "meter/StablePortName.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

fs::path Target(const std::string& name) {
    std::error_code error;
    const fs::path target = fs::canonical(name, error);
    return error ? fs::path(name) : target;
}

} // namespace

std::string StableDeviceName(const std::string& device, const std::string& byIdFolder) {
    const fs::path target = Target(device);
    std::error_code error;
    // A missing or unreadable folder sets error and yields no entries, so device comes back
    // unchanged.
    for (const auto& link : fs::directory_iterator(byIdFolder, error)) {
        if (Target(link.path().string()) == target)
            return link.path().string();
    }
    return device;
}

bool SameDevice(const std::string& first, const std::string& second) {
    return first == second || Target(first) == Target(second);
}
