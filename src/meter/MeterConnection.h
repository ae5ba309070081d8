#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

class TCommPort;
struct ECommError;

// Whether a meter answers on the open port: an open port says nothing about what is behind it.
enum class MeterAnswer {
    NotYet,  // no exchange since the port was opened
    Answers, // the last exchange got the meter's reply
    Silent,  // the last exchange got none
};

// Keeps the meter's port usable: opens it for the meter, and once the line has failed,
// closes it and opens the same port again on request. The port's device is looked up
// afresh on every opening, so a changed device path or a restarted simulator is found.
// Works on the port only; whoever owns the port (the window, or a worker) calls it.
class MeterConnection {
public:
    // The port name's devices ("COM1" -> "/dev/ttyUSB0"), read anew for each opening.
    using DeviceMapSource = std::function<std::map<std::string, std::string>()>;

    MeterConnection(TCommPort& port, std::string portName, DeviceMapSource deviceMap);

    // Unless the port is open already: sets it up for the meter (9600 baud, 7 data bits, even parity, one
    // stop bit), opens it and sends one carriage return. A failure closes the port again and raises
    // ECommError (an Exception when the device map cannot be read).
    void Open();
    // The line failed: closes the port (a failing close still lets go of the device) and
    // keeps the reason.
    void Lose(const ECommError& error);
    // One silent try of Open: true when the port is open now.
    bool TryReopen();
    // Closes the port and tries it anew, so that a port name mapped to another device opens that one.
    bool Switch();

    // What the last exchange on this connection got from the meter.
    void Heard(bool answered);
    MeterAnswer Answer() const { return answer; }

    bool Connected() const;
    const std::string& PortName() const { return portName; }
    // The device the port name opens, by the map read last; empty before the first opening.
    std::string Device() const;
    // Why the port is not open, in the system's words.
    const std::string& Failure() const { return failure; }

private:
    // Closes the port; a failing close still lets go of the device.
    void CloseAnyway();

    TCommPort& port;
    std::string portName;
    DeviceMapSource deviceMap;
    std::optional<std::map<std::string, std::string>> lastDeviceMap;
    std::string failure;
    MeterAnswer answer = MeterAnswer::NotYet;
};
