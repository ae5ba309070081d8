/*
 * Reads and writes the port-to-device mapping in the Ports section of an INI settings file,
 * opening a fresh IniFile for each call.
 */
#include "meter/PortMap.h"

#include "base/IniFile.h"

namespace {

const char PortsSection[] = "Ports";

} // namespace

std::map<std::string, std::string> ReadPortMap(const std::string& settingsFile) {
    std::map<std::string, std::string> devices;
    for (const auto& [name, device] : IniFile(settingsFile).ReadSection(PortsSection))
        devices[name] = device;
    return devices;
}

void WritePortDevice(const std::string& settingsFile, const std::string& portName,
                     const std::string& device) {
    IniFile(settingsFile).WriteString(PortsSection, portName, device);
}
