#pragma once

#include "meter/MeterConnection.h"
#include "recording/Recording.h"

#include <string>
#include <vector>

// Everything the status line tells, as plain facts.
struct StatusFacts {
    RunPhase Phase = RunPhase::Idle;
    double ElapsedSeconds = 0;
    int TailSecondsLeft = 0;
    // What the last profile transfer did; shown in place of "Idle".
    std::string TransferDone;
    // The verdict on the run that ended last ("PASS — window index 62 %"); empty when not judged.
    std::string RunVerdict;

    std::string PortName; // "COM1"
    std::string Device;   // what the port name opens, "/dev/ttyUSB0"; empty when not known yet
    bool Connected = false;
    std::string Failure;                      // the system's reason when not connected; empty when not known
    MeterAnswer Answer = MeterAnswer::NotYet; // whether the meter answers on the open port

    std::string CurveFileName; // the file last opened or saved; empty after a new run
    bool ChartHasPoints = false;

    std::string ArchiveFile;                // the last run's archive file, as shown
    std::vector<std::string> RecoveredRuns; // interrupted runs repaired at start, as shown
    std::string ArchiveFailure;             // why the archive's last write failed
    int ArchiveRowsWaiting = 0;             // ticks recorded but not yet on disk (one a second)
    bool ArchiveBehind = false;             // the failed write is retried; the rows wait in memory
    bool ArchiveCaughtUp = false;           // the run's archive fell behind and has caught up since
};

// The status line's texts, one per section.
struct StatusTexts {
    // "Idle", "Recording 01:23", "Meter finished — recording the last 12 s", or while idle what the
    // last transfer did ("Read the meter's profile into row 5") or the verdict on the run that
    // ended last ("PASS — window index 62 %")
    std::string State;
    // "Connected: COM1 (/dev/ttyUSB0)", "Port open: COM1 (...), no answer from the meter yet",
    // "Not connected: COM1 (...): <reason>"
    std::string Connection;
    std::string CurveFile;  // "name.Ps", "unsaved recording" or nothing on an empty chart
    std::string Archive;    // "Archive: runs/....Ps", "Archive behind by 5 s: runs/....Ps",
                         // "Archive behind by 5 s: Cannot write file ...", "Archive caught up: runs/....Ps",
                         // "Recovered ..."
};

StatusTexts DescribeStatus(const StatusFacts& facts);

// The box for the meter's port lost during an exchange: reason in the system's words; recording
// when the run's ticks go on without the meter.
std::string LostPortMessage(const std::string& portName, const std::string& device, const std::string& reason,
                            bool recording);

// Elapsed time as "mm:ss", or "h:mm:ss" from an hour on.
std::string ElapsedText(double seconds);
