#pragma once

#include <map>
#include <string>
#include <vector>

enum class ProbeResult {
    Meter,  // answered the poll as the meter does
    Silent, // opened, but nothing came back
    Other,  // something answered, but not the meter's reply
    Error,  // could not be opened or failed during the poll
};

struct ProbeOutcome {
    std::string Device;
    ProbeResult Result = ProbeResult::Error;
    std::string Reason; // empty for a meter
};

// Opens device at the meter's line settings, sends one temperature poll (read-only, so the
// meter is left as it was) and tells what came back. The port is closed again before it returns.
ProbeOutcome ProbeDevice(const std::string& device);

// Probes the devices at the same time, each on a thread of its own, and returns their outcomes
// in the order given. The device in use by the program's own meter connection (inUse; empty for
// none) is not opened at all, lest a probe disturb the recording: it is reported as an error.
std::vector<ProbeOutcome> ProbeDevices(const std::vector<std::string>& devices, const std::string& inUse);

// The devices a search for the meter probes: the machine's listed ports, then the devices the
// settings file's [Ports] section names, each device once (links followed).
std::vector<std::string> DevicesToProbe(const std::vector<std::string>& listed,
                                        const std::map<std::string, std::string>& portMap);

// "meter", "silent", "other" or "error".
const char* ProbeResultName(ProbeResult result);
