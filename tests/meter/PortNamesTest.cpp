/*
 * Checks ResolvePortDevice(name, map). The map is consulted only for a name made of "COM" and a
 * number from 1 up, and the lookup ignores case. Any other name comes back unchanged. Outside
 * Windows, a COM name with no map entry, or with an empty one, becomes the numbered serial device
 * one below its number.
 */
#include "meter/PortNames.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct PortNameCase {
    std::string name;
    std::map<std::string, std::string> map;
    std::string device;
};

void ExpectResolved(const std::vector<PortNameCase>& cases) {
    for (const PortNameCase& c : cases)
        EXPECT_EQ(ResolvePortDevice(c.name, c.map), c.device) << '"' << c.name << '"';
}

// A key in the map does not matter for a name that is not COM plus digits: "COM1a" and
// "/dev/ttyUSB0" come back as given even when mapped. "COM0" is not mapped.
TEST(PortNames, DevicePathsAndOtherNamesAreUsedAsGiven) {
    ExpectResolved({
        {"/dev/ttyUSB0", {}, "/dev/ttyUSB0"},
        {"/dev/ttyUSB0", {{"/dev/ttyUSB0", "/dev/ttyS3"}}, "/dev/ttyUSB0"},
        {"ttyUSB0", {}, "ttyUSB0"},
        {"COM", {}, "COM"},
        {"COM0", {}, "COM0"},
        {"COMx", {}, "COMx"},
        {"COM1a", {{"COM1a", "/dev/ttyS9"}}, "COM1a"},
        {"COM-1", {}, "COM-1"},
        {"", {}, ""},
    });
}

// The map key is matched against the whole name, so "com12" picks "Com12" and not "COM1".
TEST(PortNames, ComNamesFollowTheMapWithoutRegardToCase) {
    ExpectResolved({
        {"COM1", {{"COM1", "/dev/ttyUSB0"}}, "/dev/ttyUSB0"},
        {"COM1", {{"com1", "/dev/ttyUSB0"}}, "/dev/ttyUSB0"},
        {"com12", {{"Com12", "/dev/ttyACM1"}, {"COM1", "/dev/ttyUSB0"}}, "/dev/ttyACM1"},
    });
}

#ifndef _WIN32
// For example, COM10 becomes /dev/ttyS9. An entry for some other COM name, or an empty device
// string, does not stop this fallback.
TEST(PortNames, UnmappedComNamesAreTheNumberedSerialPorts) {
    ExpectResolved({
        {"COM1", {}, "/dev/ttyS0"},
        {"COM3", {}, "/dev/ttyS2"},
        {"com2", {}, "/dev/ttyS1"},
        {"COM10", {}, "/dev/ttyS9"},
        {"COM2", {{"COM1", "/dev/ttyUSB0"}}, "/dev/ttyS1"},
        {"COM1", {{"COM1", ""}}, "/dev/ttyS0"},
    });
}
#endif

} // namespace
