#pragma once

#include "meter/CommPort.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

// What a job on the worker thread gave: its value, or the exception it raised (an ECommError,
// a conversion or range error), which Get() raises again on the thread that applies the result.
template <typename T> class Outcome {
public:
    static Outcome Of(T value) {
        Outcome outcome;
        outcome.value = std::move(value);
        return outcome;
    }
    static Outcome Raised(std::exception_ptr error) {
        Outcome outcome;
        outcome.error = std::move(error);
        return outcome;
    }

    const T& Get() const {
        if (error)
            std::rethrow_exception(error);
        return value;
    }

private:
    T value{};
    std::exception_ptr error;
};

// The meter's port and the one thread that uses it. The worker is a QThread running its own event
// loop; jobs are posted to it as queued calls and run one at a time, in the order posted, so the
// meter sees one exchange at a time with its fixed waits, as before. Each job's result comes back
// through the queued signal Delivered and is applied on the GUI thread, which never waits for the
// meter (except for the opening at start-up and the closing, through Call).
class MeterWorker : public QObject {
    Q_OBJECT

public:
    explicit MeterWorker(QObject* parent = nullptr);
    // Drops the results still to come, waits for the job in progress, closes the port on its thread.
    ~MeterWorker() override;
    MeterWorker(const MeterWorker&) = delete;
    MeterWorker& operator=(const MeterWorker&) = delete;

    // Runs exchange on the worker thread, then apply (on the GUI thread) with what it gave.
    template <typename T>
    void Post(std::function<T(TCommPort&)> exchange, std::function<void(const Outcome<T>&)> apply) {
        Enqueue([exchange = std::move(exchange), apply = std::move(apply)](TCommPort& port) {
            const Outcome<T> outcome = RunCatching(exchange, port);
            return std::function<void()>([apply, outcome] { apply(outcome); });
        });
    }

    // Runs job on the worker thread after everything posted before it and waits for it; raises
    // what it raised. For the port's opening at start-up, its closing, and tests.
    template <typename T> T Call(std::function<T(TCommPort&)> job) {
        Outcome<T> outcome;
        RunBlocking([&](TCommPort& port) { outcome = RunCatching(job, port); });
        return outcome.Get();
    }

    // True from a Post until its result has been delivered.
    bool Busy() const { return pending > 0; }
    // Runs action now when nothing is pending, otherwise right after the last pending result
    // has been applied, so that it comes after them as a handler did after a blocking one.
    void WhenIdle(std::function<void()> action);
    // The window is closing: results still to come are not applied, nothing more is posted.
    void DropResults();
    // Whether the port was open after the last job (readable from any thread).
    bool PortOpen() const { return portOpen; }

signals:
    void Delivered(std::function<void()> apply);

private:
    using Job = std::function<std::function<void()>(TCommPort&)>;

    template <typename T>
    static Outcome<T> RunCatching(const std::function<T(TCommPort&)>& job, TCommPort& port) {
        try {
            return Outcome<T>::Of(job(port));
        } catch (...) {
            return Outcome<T>::Raised(std::current_exception());
        }
    }

    void Enqueue(Job job);
    void RunBlocking(const std::function<void(TCommPort&)>& job);
    void Apply(const std::function<void()>& apply);

    QThread thread;
    // Lives on the worker thread: the target of the queued jobs.
    std::unique_ptr<QObject> portSide = std::make_unique<QObject>();
    // Touched only on the worker thread.
    TCommPort port;
    std::atomic<bool> portOpen{false};
    int pending = 0;
    bool dropping = false;
    std::deque<std::function<void()>> idleActions;
};
