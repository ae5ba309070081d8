#include "app/MeterWorker.h"

#include "app/ErrorBox.h"

#include <QMetaObject>

Q_DECLARE_METATYPE(std::function<void()>)

MeterWorker::MeterWorker(QObject* parent) : QObject(parent) {
    qRegisterMetaType<std::function<void()>>();
    thread.setObjectName(QStringLiteral("MeterWorker"));
    portSide->moveToThread(&thread);
    connect(this, &MeterWorker::Delivered, this, &MeterWorker::Apply, Qt::QueuedConnection);
    thread.start();
}

MeterWorker::~MeterWorker() {
    DropResults();
    // The port's destructor would close it on this thread; it is closed where it is used instead.
    RunBlocking([](TCommPort& port) {
        try {
            port.Close();
        } catch (const ECommError&) {
        }
    });
    thread.quit();
    thread.wait();
    // Its thread has ended: nothing can reach it any more.
    portSide.reset();
}

void MeterWorker::Enqueue(Job job) {
    if (dropping)
        return;
    ++pending;
    QMetaObject::invokeMethod(
        portSide.get(),
        [this, job = std::move(job)] {
            std::function<void()> apply = job(port);
            portOpen = port.IsOpen();
            emit Delivered(std::move(apply));
        },
        Qt::QueuedConnection);
}

void MeterWorker::RunBlocking(const std::function<void(TCommPort&)>& job) {
    QMetaObject::invokeMethod(
        portSide.get(),
        [this, &job] {
            job(port);
            portOpen = port.IsOpen();
        },
        Qt::BlockingQueuedConnection);
}

// The job is done when its result arrives: a tick falling due while the result is applied (behind
// an error box, say) may be posted again.
void MeterWorker::Apply(const std::function<void()>& apply) {
    --pending;
    if (!dropping)
        RunGuarded(apply);
    while (pending == 0 && !idleActions.empty() && !dropping) {
        const std::function<void()> action = std::move(idleActions.front());
        idleActions.pop_front();
        RunGuarded(action);
    }
}

void MeterWorker::WhenIdle(std::function<void()> action) {
    if (pending == 0)
        RunGuarded(action);
    else
        idleActions.push_back(std::move(action));
}

void MeterWorker::DropResults() {
    dropping = true;
    idleActions.clear();
}
