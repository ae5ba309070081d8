/*
 * Post, RunNow and Loop share one mutex over waiting, running and stopping, and one condition
 * variable that wakes both the worker and RunNow on every change. Loop takes the waiting job out
 * and runs it unlocked. After stopping is set, Loop still runs a job left waiting before it
 * returns.
 */
#include "base/LatestJobWorker.h"

#include <utility>

LatestJobWorker::LatestJobWorker(Done done) : done(std::move(done)), thread([this] { Loop(); }) {}

LatestJobWorker::~LatestJobWorker() {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    thread.join();
}

void LatestJobWorker::Post(Job job) {
    {
        const std::lock_guard<std::mutex> lock(mutex);
        waiting = std::move(job);
    }
    changed.notify_all();
}

void LatestJobWorker::RunNow(const Job& job) {
    {
        std::unique_lock<std::mutex> lock(mutex);
        waiting = nullptr;
        // Waits out any job Loop has already taken, so no older write can finish after this one.
        changed.wait(lock, [this] { return !running; });
    }
    job();
}

void LatestJobWorker::Loop() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        changed.wait(lock, [this] { return waiting || stopping; });
        if (!waiting)
            return;
        Job job = std::exchange(waiting, nullptr);
        running = true;
        lock.unlock();
        std::exception_ptr failure;
        try {
            job();
        } catch (...) {
            failure = std::current_exception();
        }
        if (done)
            done(failure);
        lock.lock();
        running = false;
        changed.notify_all();
    }
}
