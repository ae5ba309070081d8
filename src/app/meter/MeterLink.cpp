/*
 * Bridges the GUI thread and a MeterSession moved onto its own QThread. Requests go out as signals
 * and are queued to the worker, where they run in order. Each answer comes back through a lambda
 * that lowers the pending count, emits the matching public signal and then runs any waiting idle
 * actions. Start-up and shutdown calls instead block on the worker through Ask. ArchiveChanged is
 * passed on outside this counting.
 */
#include "app/meter/MeterLink.h"

#include "app/window/ErrorBox.h"

#include <QMetaObject>

#include <utility>

MeterLink::MeterLink(SessionSetup setup, QObject* parent)
    : QObject(parent), session(std::make_unique<MeterSession>(std::move(setup))) {
    // The report types travel through queued connections and through Ask's QReturnArgument by type
    // name, so they are registered before the thread starts.
    qRegisterMetaType<SessionFacts>();
    qRegisterMetaType<OpenReport>();
    qRegisterMetaType<TickReport>();
    qRegisterMetaType<RunCommandReport>();
    qRegisterMetaType<StepReport>();
    qRegisterMetaType<TransferStep>();
    qRegisterMetaType<ArchiveFacts>();
    thread.setObjectName(QStringLiteral("MeterSession"));
    // Once the session lives on the worker, the automatic connections below deliver across threads
    // as queued calls. Request slots run on the worker; answer lambdas, whose context is this, run
    // on the GUI thread.
    session->moveToThread(&thread);

    connect(this, &MeterLink::TickRequested, session.get(), &MeterSession::Tick);
    connect(this, &MeterLink::RunRequested, session.get(), &MeterSession::SetRun);
    connect(this, &MeterLink::StepRequested, session.get(), &MeterSession::RunTransferStep);
    connect(this, &MeterLink::ReconnectRequested, session.get(), &MeterSession::Reconnect);
    connect(this, &MeterLink::SwitchPortRequested, session.get(), &MeterSession::SwitchPort);
    connect(this, &MeterLink::EndRunRequested, session.get(), &MeterSession::EndRun);

    connect(session.get(), &MeterSession::TickDone, this,
            [this](const TickReport& report) { Answer(&MeterLink::TickDone, report); });
    connect(session.get(), &MeterSession::RunDone, this,
            [this](const RunCommandReport& report) { Answer(&MeterLink::RunDone, report); });
    connect(session.get(), &MeterSession::StepDone, this,
            [this](const StepReport& report) { Answer(&MeterLink::StepDone, report); });
    connect(session.get(), &MeterSession::Reconnected, this,
            [this](const SessionFacts& facts) { Answer(&MeterLink::Reconnected, facts); });
    connect(session.get(), &MeterSession::RunEnded, this,
            [this](const SessionFacts& facts) { Answer(&MeterLink::RunEnded, facts); });
    // An archive change answers no request, so it leaves pending alone; only dropping stops it.
    connect(session.get(), &MeterSession::ArchiveChanged, this, [this](const ArchiveFacts& facts) {
        if (!dropping)
            emit ArchiveChanged(facts);
    });
    thread.start();
}

MeterLink::~MeterLink() {
    // Dropping first means that answers still queued, including those produced by Close, are no
    // longer handed on while the window goes away.
    DropAnswers();
    // The session's port and archive are let go of on the session's own thread.
    Close();
    thread.quit();
    thread.wait();
    session.reset();
}

// Runs the session's method on its thread and waits for what it returns.
template <typename Answer> Answer MeterLink::Ask(const char* method, const char* answerType) {
    Answer answer;
    // BlockingQueuedConnection makes the calling thread wait until the worker has run the method.
    // Calling it from the session's own thread would deadlock. answerType must be the name under
    // which the type was registered.
    QMetaObject::invokeMethod(session.get(), method, Qt::BlockingQueuedConnection,
                              QReturnArgument<Answer>(answerType, answer));
    return answer;
}

OpenReport MeterLink::OpenPort() {
    return Ask<OpenReport>("OpenPort", "OpenReport");
}

SessionFacts MeterLink::RecoverInterruptedRuns() {
    return Ask<SessionFacts>("RecoverInterruptedRuns", "SessionFacts");
}

SessionFacts MeterLink::AskMeter() {
    return Ask<SessionFacts>("AskMeter", "SessionFacts");
}

SessionFacts MeterLink::Close() {
    return Ask<SessionFacts>("Close", "SessionFacts");
}

void MeterLink::Request() {
    // Counted before the signal is emitted. The answer comes back as a queued call, so Busy stays
    // true at least until the event loop delivers it.
    ++pending;
}

void MeterLink::Tick() {
    Request();
    emit TickRequested();
}

void MeterLink::SetRun(bool run, std::time_t startTime) {
    Request();
    emit RunRequested(run, static_cast<qint64>(startTime));
}

void MeterLink::RunTransferStep(const TransferStep& step) {
    Request();
    emit StepRequested(step);
}

void MeterLink::Reconnect() {
    Request();
    emit ReconnectRequested();
}

void MeterLink::SwitchPort() {
    Request();
    emit SwitchPortRequested();
}

void MeterLink::EndRun() {
    Request();
    emit EndRunRequested();
}

// The request is done when its answer has been handed on: a tick falling due while an answer is
// applied (behind an error box, say) may be requested again.
template <typename Report>
void MeterLink::Answer(void (MeterLink::*handOn)(const Report&), const Report& report) {
    // For example, with two requests out (pending 2), the first answer brings the count to 1 and
    // the idle actions keep waiting. The second brings it to 0, and they run in order.
    --pending;
    if (!dropping)
        RunGuarded([&] { emit(this->*handOn)(report); });
    // The condition is checked again before each action. An action may post a new request, which
    // leaves the rest waiting for that answer, or it may call DropAnswers.
    while (pending == 0 && !idleActions.empty() && !dropping) {
        // The action is taken out of the queue before it runs, so an action that adds another idle
        // action cannot disturb this one.
        const std::function<void()> action = std::move(idleActions.front());
        idleActions.pop_front();
        RunGuarded(action);
    }
}

void MeterLink::WhenIdle(std::function<void()> action) {
    if (pending == 0)
        action();
    else
        idleActions.push_back(std::move(action));
}

void MeterLink::DropAnswers() {
    // Answers that are still queued keep lowering pending, but they are no longer handed on.
    dropping = true;
    idleActions.clear();
}
