/*
 * Batches changes behind a single-shot timer and hands each snapshot's write to a worker. The
 * worker's outcome comes back to this object's thread by a queued call, where only the first of a
 * run of failures is signalled.
 */
#include "app/window/CoalescingSaver.h"

#include "app/window/ErrorBox.h"

#include <utility>

CoalescingSaver::CoalescingSaver(TakeSnapshot takeSnapshot, int delayMilliseconds, QObject* parent)
    : QObject(parent), takeSnapshot(std::move(takeSnapshot)), worker([this](std::exception_ptr failure) {
          QString message;
          if (failure)
              message = QString::fromStdString(
                  FailureOf([&] { std::rethrow_exception(failure); }).value_or(std::string()));
          QMetaObject::invokeMethod(
              this, [this, message] { ShowOutcome(message); }, Qt::QueuedConnection);
      }) {
    delay.setSingleShot(true);
    delay.setInterval(delayMilliseconds);
    connect(&delay, &QTimer::timeout, this, &CoalescingSaver::SaveInBackground);
}

CoalescingSaver::~CoalescingSaver() = default;

// The delay is not restarted by later changes: a stream of edits is still saved every delay.
void CoalescingSaver::Changed() {
    if (!delay.isActive())
        delay.start();
}

void CoalescingSaver::SaveNow() {
    delay.stop();
    worker.RunNow(takeSnapshot());
    // RunNow raises on failure, so reaching here means the write succeeded and the next failure is
    // signalled again.
    failureShown = false;
}

void CoalescingSaver::SaveInBackground() {
    worker.Post(takeSnapshot());
}

void CoalescingSaver::ShowOutcome(const QString& failure) {
    if (failure.isEmpty()) {
        failureShown = false;
        return;
    }
    if (!failureShown) {
        failureShown = true;
        emit Failed(failure);
    }
}
