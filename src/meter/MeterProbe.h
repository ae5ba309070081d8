#pragma once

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
// in the order given. The device in use by the running recording (inUse; empty for none) is not
// opened at all: it is reported as an error with that reason.
std::vector<ProbeOutcome> ProbeDevices(const std::vector<std::string>& devices, const std::string& inUse);

// "meter", "silent", "other" or "error".
const char* ProbeResultName(ProbeResult result);
