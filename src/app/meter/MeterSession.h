#pragma once

#include "app/meter/SessionReports.h"
#include "meter/CommPort.h"
#include "meter/MeterConnection.h"
#include "recording/ArchiveWriter.h"
#include "recording/Recording.h"

#include <QObject>

#include <ctime>
#include <memory>
#include <string>

// Where a session finds its port's device map and keeps its run archive, and the disk the
// archive writes to (a test or a benchmark puts a slow one there).
struct SessionSetup {
    std::string SettingsFile;
    std::string ArchiveFolder;
    ArchiveDisk Disk = AppendToDisk;
};

// The meter's side of the program, living on the meter's worker thread: it owns the port, the
// connection that reopens it, the recording loop's state and the run archive's writer. Requests
// come in as queued slots and run one at a time, in order, so the meter sees one exchange at a
// time with its fixed waits; every request is answered by one queued signal carrying plain values.
// A reading goes from the tick's polls to the chart and to the archive from here, once.
class MeterSession : public QObject {
    Q_OBJECT

public:
    explicit MeterSession(SessionSetup setup);
    ~MeterSession() override;

    // Start-up and shutdown, which the window waits for.
    Q_INVOKABLE OpenReport OpenPort();
    Q_INVOKABLE SessionFacts RecoverInterruptedRuns();
    // One temperature poll (read-only) on the open port, so that the facts tell whether the meter
    // answers there before anything else has asked it.
    Q_INVOKABLE SessionFacts AskMeter();
    // Ends the run's archive file with everything recorded, and closes the port. While the
    // archive's disk still fails after one more try, the facts say it is behind: it keeps
    // trying, and a later Close tries again at once.
    Q_INVOKABLE SessionFacts Close();

public slots:
    // A recording tick: the three polls when the port is open, the recording's points from them.
    void Tick();
    // The run command; a start's archive file begins when ticks are due after it.
    void SetRun(bool run, qint64 startTime);
    void RunTransferStep(const TransferStep& step);
    // One silent try to open the port again.
    void Reconnect();
    // The port name was mapped to another device: closes the port and opens what it names now.
    void SwitchPort();
    // A file replaces the chart: no more ticks, and the run's archive file ends.
    void EndRun();

signals:
    void TickDone(const TickReport& report);
    void RunDone(const RunCommandReport& report);
    void StepDone(const StepReport& report);
    void Reconnected(const SessionFacts& facts);
    void RunEnded(const SessionFacts& facts);
    // The archive's facts changed on its own (rows written, a failure): sent from its thread.
    void ArchiveChanged(const ArchiveFacts& facts);

private:
    SessionFacts Facts() const;
    // The error's text for the window's box; a port that failed while open is closed for the retries.
    std::string LosePort(const ECommError& error);

    TCommPort port;
    MeterConnection connection;
    Recording recording;
    // Last, so that it goes first: its thread ends, with everything written, while the session
    // can still hear from it.
    std::unique_ptr<ArchiveWriter> archive;
};
