#pragma once

#include "base/LatestJobWorker.h"

#include <QObject>
#include <QTimer>

#include <functional>

// Saves a file shortly after it changed: the changes of one delay (about a second) make one save.
// The save's snapshot of plain data is taken on this thread when the delay ends; the file is written
// on a worker thread, so that a slow disk never holds up the window. A background save that fails
// is reported once (Failed) until a save succeeds again.
class CoalescingSaver : public QObject {
    Q_OBJECT

public:
    // Takes the snapshot and returns the write of it, which may run on another thread.
    using TakeSnapshot = std::function<LatestJobWorker::Job()>;

    CoalescingSaver(TakeSnapshot takeSnapshot, int delayMilliseconds, QObject* parent = nullptr);
    ~CoalescingSaver() override;

    // Something to save changed: the save follows when the delay that this change began or joined ends.
    void Changed();
    // Saves at once on the calling thread, after the background save under way; its failure is
    // raised to the caller. A change still waiting for its delay is saved with it.
    void SaveNow();

signals:
    void Failed(const QString& message);

private:
    void SaveInBackground();
    void ShowOutcome(const QString& failure);

    TakeSnapshot takeSnapshot;
    QTimer delay;
    bool failureShown = false;
    // Last, so that its thread ends before anything it reports to is gone.
    LatestJobWorker worker;
};
