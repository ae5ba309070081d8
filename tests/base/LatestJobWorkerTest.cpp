/*
 * Tests LatestJobWorker, which runs posted jobs on another thread, keeps only the newest of the
 * jobs posted while one is running, and reports each background job's outcome to the callback
 * given at construction. RunNow runs a job on the calling thread's behalf after the running job
 * ends, and rethrows that job's exception. Promises hold a job open or signal that it started, so
 * each test controls exactly which posts arrive while a job runs.
 */
#include "base/LatestJobWorker.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// What the jobs did, in order, from whichever thread ran them.
class Journal {
public:
    void Add(const std::string& entry) {
        // Jobs add entries from the worker's thread while the test thread reads them, so both
        // sides lock.
        const std::lock_guard<std::mutex> lock(mutex);
        entries.push_back(entry);
    }
    std::vector<std::string> Entries() {
        const std::lock_guard<std::mutex> lock(mutex);
        return entries;
    }

private:
    std::mutex mutex;
    std::vector<std::string> entries;
};

TEST(LatestJobWorker, JobsPostedWhileOneRunsMakeOneMoreRunTheNewest) {
    Journal journal;
    std::promise<void> release;
    std::promise<void> started;
    {
        // A null callback means no outcome is reported.
        LatestJobWorker worker(nullptr);
        worker.Post([&] {
            started.set_value();
            release.get_future().wait();
            journal.Add("first");
        });
        // Waiting until the first job runs makes all five posts arrive while it is still busy.
        started.get_future().wait();
        for (int i = 1; i <= 5; ++i)
            worker.Post([&journal, i] { journal.Add("newer " + std::to_string(i)); });
        release.set_value();
    }
    // Only the newest of the five ran, and it ran before the worker's destruction at the end of
    // the scope finished.
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"first", "newer 5"}));
}

TEST(LatestJobWorker, RunNowWaitsForTheRunningJobAndRaisesItsFailure) {
    Journal journal;
    std::promise<void> release;
    std::promise<void> started;
    LatestJobWorker worker(nullptr);
    worker.Post([&] {
        started.set_value();
        release.get_future().wait();
        journal.Add("running");
    });
    started.get_future().wait();
    // RunNow blocks this thread until the running job ends, so the release must come from another
    // thread.
    auto releaser = std::async(std::launch::async, [&] { release.set_value(); });
    EXPECT_THROW(worker.RunNow([&] {
        journal.Add("now");
        throw std::runtime_error("disk full");
    }),
                 std::runtime_error);
    releaser.get();
    // "running" before "now" shows RunNow waited for the job already running.
    EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"running", "now"}));
}

TEST(LatestJobWorker, EachBackgroundJobsOutcomeIsReported) {
    std::vector<std::string> outcomes;
    {
        std::promise<void> done;
        int reports = 0;
        // A null exception_ptr stands for a job that succeeded.
        LatestJobWorker worker([&](std::exception_ptr failure) {
            try {
                if (failure)
                    std::rethrow_exception(failure);
                outcomes.push_back("ok");
            } catch (const std::runtime_error& error) {
                outcomes.push_back(error.what());
            }
            // The counter makes sure the promise is set only once, because setting it a second
            // time would throw.
            if (++reports == 1)
                done.set_value();
        });
        worker.Post([] { throw std::runtime_error("disk full"); });
        // Waiting for the first report keeps the second post from replacing a first job that has
        // not started yet.
        done.get_future().wait();
        worker.Post([] {});
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{"disk full", "ok"}));
}

} // namespace
