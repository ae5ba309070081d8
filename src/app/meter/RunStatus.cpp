#include "app/meter/RunStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string StateText(const StatusFacts& facts) {
    switch (facts.Phase) {
    case RunPhase::Recording:
        return "Recording " + ElapsedText(facts.ElapsedSeconds);
    case RunPhase::Tail:
        return "Meter finished \u2014 recording the last " + std::to_string(facts.TailSecondsLeft) + " s";
    case RunPhase::Idle:
        break;
    }
    if (!facts.TransferDone.empty())
        return facts.TransferDone;
    return facts.RunVerdict.empty() ? "Idle" : facts.RunVerdict;
}

std::string PortText(const std::string& portName, const std::string& device) {
    return portName + (device.empty() ? "" : " (" + device + ")");
}

// An open port is "Connected" only once the meter has answered on it.
std::string ConnectionText(const StatusFacts& facts) {
    const std::string port = PortText(facts.PortName, facts.Device);
    if (!facts.Connected)
        return "Not connected: " + port + (facts.Failure.empty() ? "" : ": " + facts.Failure);
    switch (facts.Answer) {
    case MeterAnswer::Answers:
        return "Connected: " + port;
    case MeterAnswer::Silent:
        return "Port open: " + port + ", the meter does not answer";
    case MeterAnswer::NotYet:
        break;
    }
    return "Port open: " + port + ", no answer from the meter yet";
}

std::string CurveFileText(const StatusFacts& facts) {
    if (!facts.CurveFileName.empty())
        return facts.CurveFileName;
    return facts.ChartHasPoints ? "unsaved recording" : "";
}

// A disk slower than the ticks is worth telling once rows have waited for more than 2 s.
constexpr int ArchiveBehindSeconds = 2;

std::string ArchiveText(const StatusFacts& facts) {
    const std::string behind = "Archive behind by " + std::to_string(facts.ArchiveRowsWaiting) + " s: ";
    // Until the disk takes the rows again, the reason is what the user needs to act on.
    if (facts.ArchiveBehind)
        return behind + facts.ArchiveFailure;
    if (!facts.ArchiveFailure.empty())
        return "Archive stopped: " + facts.ArchiveFailure;
    if (facts.ArchiveRowsWaiting > ArchiveBehindSeconds)
        return behind + facts.ArchiveFile;
    if (facts.ArchiveCaughtUp)
        return "Archive caught up: " + facts.ArchiveFile;
    if (!facts.ArchiveFile.empty())
        return "Archive: " + facts.ArchiveFile;
    if (facts.RecoveredRuns.empty())
        return "";
    std::string runs;
    for (const std::string& run : facts.RecoveredRuns)
        runs += (runs.empty() ? "" : ", ") + run;
    if (facts.RecoveredRuns.size() == 1)
        return "Recovered the interrupted run " + runs;
    return "Recovered the interrupted runs " + runs;
}

} // namespace

std::string ElapsedText(double seconds) {
    const long long whole = std::llround(std::max(seconds, 0.0));
    const long long hours = whole / 3600;
    const int minutes = static_cast<int>(whole / 60 % 60);
    const int rest = static_cast<int>(whole % 60);
    char text[40];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%lld:%02d:%02d", hours, minutes, rest);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", minutes, rest);
    return text;
}

std::string LostPortMessage(const std::string& portName, const std::string& device, const std::string& reason,
                            bool recording) {
    return "The meter's port " + PortText(portName, device) + " was lost (" + reason + ")." +
           (recording ? " The recording goes on with a gap;" : "") +
           " Thermograph reconnects as soon as the port is back.";
}

StatusTexts DescribeStatus(const StatusFacts& facts) {
    return {StateText(facts), ConnectionText(facts), CurveFileText(facts), ArchiveText(facts)};
}
