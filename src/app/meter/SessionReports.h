#pragma once

#include "meter/MeterConnection.h"
#include "profile/ProfileTransfer.h"
#include "recording/ArchiveWriter.h"
#include "recording/Recording.h"

#include <QMetaType>

#include <cstdint>
#include <optional>
#include <string>

// The plain values that the meter's session sends back to the window across the threads.

// The meter's port as the session last left it.
struct PortFacts {
    std::string PortName; // "COM1"
    std::string Device;   // what the name opens, "/dev/ttyUSB0"; empty before the first opening
    bool Connected = false;
    std::string Failure; // why it is not open, in the system's words
    MeterAnswer Answer = MeterAnswer::NotYet;
};

// Everything the session knows that the window shows: the port, the run and its archive.
struct SessionFacts {
    PortFacts Port;
    RunPhase Phase = RunPhase::Idle;
    double ElapsedSeconds = 0;
    int TailTicksLeft = 0;
    ArchiveFacts Archive;
};

// The answer to the start-up opening of the port: the port's error number when it failed, else 0;
// Error when something else failed (the settings file's port map could not be read).
struct OpenReport {
    int ErrorNumber = 0;
    std::string Error;
    SessionFacts Facts;
};

// The answer to a tick: its points, what it did to the run, and the error of a port that the
// polls lost (empty when none was lost).
struct TickReport {
    TickResult Tick;
    std::string PortError;
    SessionFacts Facts;
};

// The answer to a run command (run: start, else stop). Error is the port's error that kept the
// command from going out; otherwise Accepted tells how the meter took it.
struct RunCommandReport {
    bool Run = false;
    bool Accepted = false;
    std::string Error;
    SessionFacts Facts;
};

// The answer to one step of a profile transfer: a poll's value or a select's acknowledgement
// (as 0), nothing when the meter refused or did not answer; Error when the port failed.
struct StepReport {
    TransferStep Step;
    std::optional<std::int32_t> Value;
    std::string Error;
    SessionFacts Facts;
};

Q_DECLARE_METATYPE(ArchiveFacts)
Q_DECLARE_METATYPE(SessionFacts)
Q_DECLARE_METATYPE(OpenReport)
Q_DECLARE_METATYPE(TickReport)
Q_DECLARE_METATYPE(RunCommandReport)
Q_DECLARE_METATYPE(StepReport)
Q_DECLARE_METATYPE(TransferStep)
