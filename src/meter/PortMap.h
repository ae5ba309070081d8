#pragma once

#include <map>
#include <string>

// The [Ports] section of the settings file: the device behind each "COM<n>" name.
std::map<std::string, std::string> ReadPortMap(const std::string& settingsFile);
// Maps portName to device, replacing the settings file whole (EIniFileError when it cannot).
void WritePortDevice(const std::string& settingsFile, const std::string& portName, const std::string& device);
