#pragma once

#include <map>
#include <string>

// The device a port name opens: a name beginning with "/" is a device path; "COM<n>"
// is the device that comNameToDevice gives for it (its key compared without regard to
// case, an empty value counting as none), else the platform's n-th serial port; any other
// name is used as given.
std::string ResolvePortDevice(const std::string& name,
                              const std::map<std::string, std::string>& comNameToDevice);
