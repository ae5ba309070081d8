/*
 * Turns StatusFacts into the status line's four translated texts, and builds the lost-port message
 * and the elapsed-time text. Each section chooses one pattern by checking its cases in a fixed
 * order. Patterns are marked with QT_TRANSLATE_NOOP, and Text looks them up at run time in the
 * RunStatus context, filling in up to two arguments.
 */
#include "app/meter/RunStatus.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The pattern in the language in use, with its arguments filled in at once: a "%2" inside the
// first argument (a file name) stays as it is.
std::string Text(const char* pattern, const std::vector<std::string>& arguments = {}) {
    const QString text = QCoreApplication::translate("RunStatus", pattern);
    const auto argument = [&](std::size_t index) { return QString::fromStdString(arguments[index]); };
    switch (arguments.size()) {
    case 0:
        return text.toStdString();
    case 1:
        return text.arg(argument(0)).toStdString();
    default:
        // Passing both strings to one arg call replaces %1 and %2 in a single pass. Two chained
        // arg calls would also replace a %2 that appears inside the first argument.
        return text.arg(argument(0), argument(1)).toStdString();
    }
}

std::string StateText(const StatusFacts& facts) {
    // A running or tail phase always wins; the idle texts are reached only in RunPhase::Idle.
    switch (facts.Phase) {
    case RunPhase::Recording:
        return Text(QT_TRANSLATE_NOOP("RunStatus", "Recording %1"), {ElapsedText(facts.ElapsedSeconds)});
    case RunPhase::Tail:
        return Text(QT_TRANSLATE_NOOP("RunStatus", "Meter finished — recording the last %1 s"),
                    {std::to_string(facts.TailSecondsLeft)});
    case RunPhase::Idle:
        break;
    }
    // A transfer's message takes precedence over the last run's verdict, and "Idle" is shown only
    // when both are empty.
    if (!facts.TransferDone.empty())
        return facts.TransferDone;
    return facts.RunVerdict.empty() ? Text(QT_TRANSLATE_NOOP("RunStatus", "Idle")) : facts.RunVerdict;
}

std::string PortText(const std::string& portName, const std::string& device) {
    // For example, "COM1" with device "/dev/ttyUSB0" gives "COM1 (/dev/ttyUSB0)", and with an
    // empty device just "COM1".
    return portName + (device.empty() ? "" : " (" + device + ")");
}

// An open port is "Connected" only once the meter has answered on it.
std::string ConnectionText(const StatusFacts& facts) {
    const std::string port = PortText(facts.PortName, facts.Device);
    // An empty Failure picks the pattern without a reason, so the text never ends in ": ".
    if (!facts.Connected)
        return facts.Failure.empty()
                   ? Text(QT_TRANSLATE_NOOP("RunStatus", "Not connected: %1"), {port})
                   : Text(QT_TRANSLATE_NOOP("RunStatus", "Not connected: %1: %2"), {port, facts.Failure});
    switch (facts.Answer) {
    case MeterAnswer::Answers:
        return Text(QT_TRANSLATE_NOOP("RunStatus", "Connected: %1"), {port});
    case MeterAnswer::Silent:
        return Text(QT_TRANSLATE_NOOP("RunStatus", "Port open: %1, the meter does not answer"), {port});
    case MeterAnswer::NotYet:
        break;
    }
    // Reached for NotYet, which breaks out of the switch.
    return Text(QT_TRANSLATE_NOOP("RunStatus", "Port open: %1, no answer from the meter yet"), {port});
}

std::string CurveFileText(const StatusFacts& facts) {
    if (!facts.CurveFileName.empty())
        return facts.CurveFileName;
    // Without a file name, an empty chart shows nothing at all.
    return facts.ChartHasPoints ? Text(QT_TRANSLATE_NOOP("RunStatus", "unsaved recording")) : "";
}

// A disk slower than the ticks is worth telling once rows have waited for more than 2 s.
constexpr int ArchiveBehindSeconds = 2;

std::string ArchiveText(const StatusFacts& facts) {
    const std::string waiting = std::to_string(facts.ArchiveRowsWaiting);
    const char* const behind = QT_TRANSLATE_NOOP("RunStatus", "Archive behind by %1 s: %2");
    // Until the disk takes the rows again, the reason is what the user needs to act on.
    if (facts.ArchiveBehind)
        return Text(behind, {waiting, facts.ArchiveFailure});
    if (!facts.ArchiveFailure.empty())
        return Text(QT_TRANSLATE_NOOP("RunStatus", "Archive stopped: %1"), {facts.ArchiveFailure});
    if (facts.ArchiveRowsWaiting > ArchiveBehindSeconds)
        return Text(behind, {waiting, facts.ArchiveFile});
    if (facts.ArchiveCaughtUp)
        return Text(QT_TRANSLATE_NOOP("RunStatus", "Archive caught up: %1"), {facts.ArchiveFile});
    if (!facts.ArchiveFile.empty())
        return Text(QT_TRANSLATE_NOOP("RunStatus", "Archive: %1"), {facts.ArchiveFile});
    if (facts.RecoveredRuns.empty())
        return "";
    std::string runs;
    for (const std::string& run : facts.RecoveredRuns)
        runs += (runs.empty() ? "" : ", ") + run;
    if (facts.RecoveredRuns.size() == 1)
        return Text(QT_TRANSLATE_NOOP("RunStatus", "Recovered the interrupted run %1"), {runs});
    return Text(QT_TRANSLATE_NOOP("RunStatus", "Recovered the interrupted runs %1"), {runs});
}

} // namespace

std::string ElapsedText(double seconds) {
    // Negative values are clamped to 0 before rounding to whole seconds. For example, 3725.4
    // rounds to 3725, giving 1 hour, 2 minutes and 5 seconds, shown as "1:02:05". 59.6 rounds to
    // 60 and is shown as "01:00".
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
    // Only the recording variant warns of a gap in the run.
    return recording
               ? Text(QT_TRANSLATE_NOOP("RunStatus", "The meter's port %1 was lost (%2). The recording goes "
                                                     "on with a gap; Thermograph reconnects as soon as the "
                                                     "port is back."),
                      {PortText(portName, device), reason})
               : Text(QT_TRANSLATE_NOOP("RunStatus", "The meter's port %1 was lost (%2). Thermograph "
                                                     "reconnects as soon as the port is back."),
                      {PortText(portName, device), reason});
}

StatusTexts DescribeStatus(const StatusFacts& facts) {
    // The order of the texts follows the order of StatusTexts' fields.
    return {StateText(facts), ConnectionText(facts), CurveFileText(facts), ArchiveText(facts)};
}
