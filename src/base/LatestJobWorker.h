#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

// Runs jobs one at a time on a thread of its own. A job posted while an earlier one still waits
// replaces it: each job writes a whole file from a snapshot, so the newest makes the older needless.
class LatestJobWorker {
public:
    using Job = std::function<void()>;
    // Called on the worker's thread after each job, with the job's failure or null.
    using Done = std::function<void(std::exception_ptr failure)>;

    explicit LatestJobWorker(Done done);
    // Runs the job still waiting, then ends the thread.
    ~LatestJobWorker();

    LatestJobWorker(const LatestJobWorker&) = delete;
    LatestJobWorker& operator=(const LatestJobWorker&) = delete;

    void Post(Job job);
    // Drops the job still waiting, waits for the one running, and runs this job on the calling
    // thread, so that its failure reaches the caller and nothing older lands after it.
    void RunNow(const Job& job);

private:
    void Loop();

    Done done;
    std::mutex mutex;
    std::condition_variable changed;
    Job waiting;
    bool running = false;
    bool stopping = false;
    std::thread thread;
};
