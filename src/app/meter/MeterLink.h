#pragma once

#include "app/meter/MeterSession.h"
#include "app/meter/SessionReports.h"

#include <QObject>
#include <QThread>

#include <ctime>
#include <deque>
#include <functional>
#include <memory>

// The window's side of the meter's session: starts the worker thread with the session on it,
// posts the window's requests and hands their answers back on the GUI thread. It counts the
// requests whose answers are still due, so that the window can wait for them without blocking.
// Destroying it ends the session on its thread first, then the thread, then the session object:
// nothing can run on the worker once it is gone.
class MeterLink : public QObject {
    Q_OBJECT

public:
    explicit MeterLink(SessionSetup setup, QObject* parent = nullptr);
    ~MeterLink() override;
    MeterLink(const MeterLink&) = delete;
    MeterLink& operator=(const MeterLink&) = delete;

    // Start-up and shutdown: these wait for the session.
    OpenReport OpenPort();
    SessionFacts RecoverInterruptedRuns();
    SessionFacts AskMeter();
    SessionFacts Close();

    void Tick();
    void SetRun(bool run, std::time_t startTime);
    void RunTransferStep(const TransferStep& step);
    void Reconnect();
    // Answered by Reconnected.
    void SwitchPort();
    void EndRun();

    // True from a request until its answer has been handed on.
    bool Busy() const { return pending > 0; }
    // Runs action now when no answer is due (what it raises goes to the caller), otherwise right
    // after the last one has been handed on, so that it comes after them as a handler did after a
    // blocking one (what it raises is shown then).
    void WhenIdle(std::function<void()> action);
    // The window is closing: answers still to come are not handed on, idle actions are dropped.
    void DropAnswers();

signals:
    void TickDone(const TickReport& report);
    void RunDone(const RunCommandReport& report);
    void StepDone(const StepReport& report);
    void Reconnected(const SessionFacts& facts);
    void RunEnded(const SessionFacts& facts);
    void ArchiveChanged(const ArchiveFacts& facts);

    // The requests, queued to the session on its thread.
    void TickRequested();
    void RunRequested(bool run, qint64 startTime);
    void StepRequested(const TransferStep& step);
    void ReconnectRequested();
    void SwitchPortRequested();
    void EndRunRequested();

private:
    template <typename Answer> Answer Ask(const char* method, const char* answerType);
    void Request();
    // Hands an answer on (unless dropping), then runs the idle actions once none is due.
    template <typename Report> void Answer(void (MeterLink::*handOn)(const Report&), const Report& report);

    QThread thread;
    std::unique_ptr<MeterSession> session;
    int pending = 0;
    bool dropping = false;
    std::deque<std::function<void()>> idleActions;
};
