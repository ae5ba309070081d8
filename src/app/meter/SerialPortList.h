#pragma once

#include <string>
#include <vector>

// One of the machine's serial ports as the system describes it.
struct ListedPort {
    std::string Device;     // the name to open it by: on Linux its /dev/serial/by-id link when it has one
    std::string SystemName; // where the system has it: "/dev/ttyUSB0", "COM5"
    std::string Description;
    std::string Manufacturer;
    std::string SerialNumber;
    std::string VidPid; // "0403:6001"; empty for a port that is no USB device
};

// The machine's serial ports, in the system's order: from Qt's serial port module on Linux, and from
// the registry's list of serial devices on Windows, where the module is not at hand.
std::vector<ListedPort> ListSerialPorts();

// The devices of the ports, in order.
inline std::vector<std::string> DevicesOf(const std::vector<ListedPort>& ports) {
    std::vector<std::string> devices;
    for (const ListedPort& port : ports)
        devices.push_back(port.Device);
    return devices;
}
