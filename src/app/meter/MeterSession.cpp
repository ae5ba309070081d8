#include "app/meter/MeterSession.h"

#include "app/meter/RunStatus.h"
#include "app/window/ErrorBox.h"
#include "meter/MeterTick.h"
#include "meter/PortMap.h"

#include <chrono>
#include <map>
#include <utility>

namespace {

// The [Ports] section names the device behind each "COM<n>"; it is read again for every opening,
// so that a changed mapping (the port dialog's choice) is found by the next retry.
MeterConnection::DeviceMapSource PortMapOf(std::string settingsFile) {
    return [settingsFile = std::move(settingsFile)] { return ReadPortMap(settingsFile); };
}

using SegmentPoll = bool (TCommPort::*)(std::int32_t&, std::uint8_t, std::uint8_t);
using SegmentWrite = bool (TCommPort::*)(const std::string&, std::uint8_t, std::uint8_t);

// By the kind of a step's value, in the order of SegmentValueKind: rate, level, time.
constexpr SegmentPoll SegmentPolls[] = {&TCommPort::ReadSegmentRate, &TCommPort::ReadSegmentLevel,
                                        &TCommPort::ReadSegmentTime};
constexpr SegmentWrite SegmentWrites[] = {&TCommPort::WriteSegmentRate, &TCommPort::WriteSegmentLevel,
                                          &TCommPort::WriteSegmentTime};

// The exchange of one step: a poll's value, a select's acknowledgement as 0, or nothing.
std::optional<std::int32_t> Exchange(TCommPort& port, const TransferStep& step) {
    if (step.Direction == TransferDirection::FromMeter) {
        std::int32_t value = 0;
        if (!(port.*SegmentPolls[static_cast<int>(step.Kind)])(value, MeterAddress, step.Segment))
            return std::nullopt;
        return value;
    }
    if (!(port.*SegmentWrites[static_cast<int>(step.Kind)])(step.Data, MeterAddress, step.Segment))
        return std::nullopt;
    return 0;
}

} // namespace

MeterSession::MeterSession(SessionSetup setup)
    : connection(port, "COM1", PortMapOf(setup.SettingsFile)),
      archive(std::make_unique<ArchiveWriter>(
          setup.ArchiveFolder, [this](const ArchiveFacts& facts) { emit ArchiveChanged(facts); },
          std::move(setup.Disk))) {}

MeterSession::~MeterSession() = default;

SessionFacts MeterSession::Facts() const {
    SessionFacts facts;
    facts.Port = {connection.PortName(), connection.Device(), connection.Connected(), connection.Failure(),
                  connection.Answer()};
    facts.Phase = recording.Phase();
    facts.ElapsedSeconds = recording.ElapsedSeconds();
    facts.TailTicksLeft = recording.TailTicksLeft();
    facts.Archive = archive->Facts();
    return facts;
}

std::string MeterSession::LosePort(const ECommError& error) {
    // The error of a port that is closed already ("not open") tells nothing new about the line.
    if (!port.IsOpen())
        return error.Text();
    connection.Lose(error);
    return LostPortMessage(connection.PortName(), connection.Device(), connection.Failure(),
                           recording.Ticking());
}

OpenReport MeterSession::OpenPort() {
    OpenReport report;
    try {
        connection.Open();
    } catch (const ECommError& error) {
        report.ErrorNumber = error.ErrorNumber;
    } catch (...) {
        report.Error = FailureOf([] { throw; }).value_or("");
    }
    report.Facts = Facts();
    return report;
}

SessionFacts MeterSession::RecoverInterruptedRuns() {
    archive->RecoverInterruptedRuns();
    archive->Drain();
    return Facts();
}

SessionFacts MeterSession::AskMeter() {
    if (port.IsOpen()) {
        try {
            std::int32_t value = 0;
            connection.Heard(port.ReadPv1(value, MeterAddress));
        } catch (const ECommError& error) {
            LosePort(error);
        }
    }
    return Facts();
}

SessionFacts MeterSession::Close() {
    recording.Stop();
    archive->EndRun();
    archive->Drain();
    try {
        port.Close();
    } catch (const ECommError&) {
    }
    return Facts();
}

void MeterSession::Tick() {
    TickReport report;
    // The tick's second is when it began: its polls take a good part of a second.
    const MonotonicTime begun = std::chrono::steady_clock::now();
    std::optional<MeterTick> polls;
    if (port.IsOpen())
        polls = ReadMeterTick(port);
    if (polls && polls->Failure) {
        try {
            std::rethrow_exception(polls->Failure);
        } catch (const ECommError& error) {
            report.PortError = LosePort(error);
        } catch (...) {
            report.PortError = FailureOf([] { throw; }).value_or("");
        }
    } else if (polls) {
        connection.Heard(polls->Pv1 || polls->Pv2 || polls->RunState);
    }
    report.Tick = recording.Tick(polls, begun);
    for (const TickRow& row : report.Tick.Rows)
        archive->Post(row);
    if (report.Tick.EndsTicking)
        archive->EndRun();
    report.Facts = Facts();
    emit TickDone(report);
}

void MeterSession::SetRun(bool run, qint64 startTime) {
    RunCommandReport report;
    report.Run = run;
    // The previous run's file ends with its last tick, before a new one begins; a stopped run's
    // file ends with the recording, also when the stop command fails.
    archive->EndRun();
    if (!run)
        recording.Stop();
    try {
        report.Accepted = port.SetRunState(run, MeterAddress);
        connection.Heard(report.Accepted);
        if (run) {
            // The run's clock starts once the meter has taken the command, before the window
            // starts the tick timer: the first tick comes a second later or more.
            recording.Start(report.Accepted ? StartOutcome::Accepted : StartOutcome::Refused,
                            std::chrono::steady_clock::now());
            // Whatever the ticks record from the cleared lines on is the new run.
            if (recording.Ticking())
                archive->StartRun(static_cast<std::time_t>(startTime));
        }
    } catch (const ECommError& error) {
        report.Error = LosePort(error);
    }
    report.Facts = Facts();
    emit RunDone(report);
}

void MeterSession::RunTransferStep(const TransferStep& step) {
    StepReport report;
    report.Step = step;
    try {
        report.Value = Exchange(port, step);
        connection.Heard(report.Value.has_value());
    } catch (const ECommError& error) {
        report.Error = LosePort(error);
    }
    report.Facts = Facts();
    emit StepDone(report);
}

void MeterSession::Reconnect() {
    connection.TryReopen();
    emit Reconnected(Facts());
}

void MeterSession::SwitchPort() {
    connection.Switch();
    emit Reconnected(Facts());
}

void MeterSession::EndRun() {
    recording.Stop();
    archive->EndRun();
    emit RunEnded(Facts());
}
