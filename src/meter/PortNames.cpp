/*
 * Turns a user's port name into the device path to open, recognising COM<n> names by a
 * case-insensitive prefix and a number parsed with from_chars.
 */
#include "meter/PortNames.h"

#include <cctype>
#include <charconv>

namespace {

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The n of "COM<n>" (any case, n from 1), or 0 when name is not such a name.
unsigned ComPortNumber(const std::string& name) {
    const std::string prefix = "COM";
    if (name.size() <= prefix.size() || !EqualIgnoringCase(name.substr(0, prefix.size()), prefix))
        return 0;
    const char* first = name.data() + prefix.size();
    const char* last = name.data() + name.size();
    if (!std::isdigit(static_cast<unsigned char>(*first)))
        return 0;
    unsigned number = 0;
    const auto result = std::from_chars(first, last, number);
    // Trailing characters or a number too large for unsigned reject the name: COM3a and
    // COM99999999999 both give 0.
    if (result.ec != std::errc() || result.ptr != last)
        return 0;
    return number;
}

} // namespace

std::string ResolvePortDevice(const std::string& name,
                              const std::map<std::string, std::string>& comNameToDevice) {
    if (!name.empty() && name[0] == '/')
        return name;
    const unsigned number = ComPortNumber(name);
    // COM0 also gives 0, so it is used as given like any other name.
    if (number == 0)
        return name;
    for (const auto& [key, device] : comNameToDevice) {
        if (EqualIgnoringCase(key, name) && !device.empty())
            return device;
    }
#ifdef _WIN32
    // The bare name goes on unchanged; SerialDevice::Open passes it through DevicePath.
    return name;
#else
    // Without a mapping, numbering starts at ttyS0: COM1 opens /dev/ttyS0 and COM4 opens
    // /dev/ttyS3.
    return "/dev/ttyS" + std::to_string(number - 1);
#endif
}
