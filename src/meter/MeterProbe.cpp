#include "meter/MeterProbe.h"

#include "meter/CommPort.h"
#include "meter/MeterConnection.h"
#include "meter/MeterFrames.h"
#include "meter/PortAccess.h"
#include "meter/StablePortName.h"

#include <algorithm>
#include <future>
#include <map>

namespace {

constexpr std::size_t temperatureCharacters = 4;

// No bytes means silent; a reply that PollReplyData accepts for 'P','V' with four data characters
// is the meter; anything else, even a single byte, is another device, reported with its byte
// count.
ProbeOutcome Judge(const std::string& device, const MeterFrames::Frame& reply) {
    if (reply.empty())
        return {device, ProbeResult::Silent, "no answer to the meter's temperature poll"};
    if (MeterFrames::PollReplyData(reply, 'P', 'V', temperatureCharacters))
        return {device, ProbeResult::Meter, ""};
    return {device, ProbeResult::Other,
            "answered with " + std::to_string(reply.size()) + " bytes that are not the meter's reply"};
}

} // namespace

ProbeOutcome ProbeDevice(const std::string& device) {
    TCommPort port;
    // Opened exactly as the recording opens the meter's port, under the device's own name.
    MeterConnection connection(port, device, [] { return std::map<std::string, std::string>(); });
    try {
        connection.Open();
    } catch (const ECommError&) {
        // Open has already passed the error through Lose, so the connection's failure text is the
        // reason shown.
        return {device, ProbeResult::Error, connection.Failure()};
    }
    try {
        // The port is closed on return by TCommPort's destructor, whichever outcome Judge gives.
        return Judge(device, port.PollPv1Reply(MeterAddress));
    } catch (const ECommError& error) {
        // Lose closes the port after a failed poll; the outcome still reports the error's own
        // reason.
        connection.Lose(error);
        return {device, ProbeResult::Error, error.Reason()};
    }
}

std::vector<ProbeOutcome> ProbeDevices(const std::vector<std::string>& devices, const std::string& inUse) {
    std::vector<std::future<ProbeOutcome>> probes;
    probes.reserve(devices.size());
    for (const std::string& device : devices) {
        if (!inUse.empty() && device == inUse) {
            // A ready future takes the skipped device's place, so outcomes stay in the input
            // order.
            std::promise<ProbeOutcome> skipped;
            skipped.set_value({device, ProbeResult::Error, "in use by Thermograph, not probed"});
            probes.push_back(skipped.get_future());
        } else {
            // std::launch::async forces a thread of its own for each probe, so slow devices are
            // waited on side by side.
            probes.push_back(std::async(std::launch::async, ProbeDevice, device));
        }
    }
    std::vector<ProbeOutcome> outcomes;
    outcomes.reserve(probes.size());
    // get waits for each probe in turn, so the total wait is that of the slowest one; an exception
    // thrown inside a probe is rethrown here.
    for (auto& probe : probes)
        outcomes.push_back(probe.get());
    return outcomes;
}

std::vector<std::string> DevicesToProbe(const std::vector<std::string>& listed,
                                        const std::map<std::string, std::string>& portMap) {
    std::vector<std::string> devices;
    // Empty names and devices that SameDevice matches with one already kept are dropped; the first
    // occurrence wins, so listed ports come before mapped ones, and mapped ones follow in key
    // order.
    const auto add = [&devices](const std::string& device) {
        const bool known = std::any_of(devices.begin(), devices.end(), [&device](const std::string& other) {
            return SameDevice(device, other);
        });
        if (!device.empty() && !known)
            devices.push_back(device);
    };
    for (const std::string& device : listed)
        add(device);
    for (const auto& [name, device] : portMap)
        add(device);
    return devices;
}

const char* ProbeResultName(ProbeResult result) {
    switch (result) {
    case ProbeResult::Meter:
        return "meter";
    case ProbeResult::Silent:
        return "silent";
    case ProbeResult::Other:
        return "other";
    case ProbeResult::Error:
        // Error, and any value outside the enumeration, falls through to "error".
        break;
    }
    return "error";
}
