#pragma once

#include <string>

// Where Linux keeps a link per USB serial adapter, named after its maker and serial number.
constexpr char SerialByIdFolder[] = "/dev/serial/by-id";

// The link in byIdFolder that leads to device, a name that survives replugging the adapter
// (unlike ttyUSB0, which may come back as ttyUSB1); device itself when no link does.
std::string StableDeviceName(const std::string& device, const std::string& byIdFolder = SerialByIdFolder);

// True when both names open the same device (links followed); names that lead nowhere are
// compared as they stand.
bool SameDevice(const std::string& first, const std::string& second);
