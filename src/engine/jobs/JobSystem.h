#pragma once
// The job system: a pool of named worker threads that runs the frame's parallel jobs and
// background tasks. Jobs are scheduled on the main thread; a job may wait for another, so a
// chain runs in order. A job keeps running while frames go on until its owner completes it.
#include <functional>
#include <string>

#include "engine/jobs/InlineFunction.h"
#include "engine/jobs/JobHandle.h"

namespace engine::jobs {

class JobSystem {
public:
    // Starts the pool with that many workers (at least one); the pool also starts by itself
    // on first use with one worker per processor but one.
    static void Start(int workerCount);
    static int workerCount();
    // "JobWorker N" on a worker thread, empty elsewhere.
    static const std::string& CurrentWorkerName();

    // Main thread: runs every queued and running job and task to its end, applies the
    // main-thread work of every job not completed yet, and joins the workers. Nothing
    // scheduled before it runs after it; later work starts a new pool.
    static void Shutdown();
};

// One call of fn on a worker, after dependsOn.
JobHandle Schedule(std::function<void()> fn, JobHandle dependsOn = {});

namespace detail {
JobHandle ScheduleBatches(int count, int batchSize, InlineFunction<void(int, int)> body, JobHandle dependsOn,
                          InlineFunction<void()> prepare = nullptr, InlineFunction<void()> finalize = nullptr);
}

// fn(index) for every index in [0, count), batchSize indices at a time, spread over the
// workers, after dependsOn. fn runs on several threads at once.
template <typename F>
JobHandle ParallelFor(int count, int batchSize, F fn, JobHandle dependsOn = {}) {
    return detail::ScheduleBatches(
        count, batchSize,
        [fn = std::move(fn)](int begin, int end) {
            for (int i = begin; i < end; ++i) fn(i);
        },
        std::move(dependsOn));
}

// A background task on the pool; an exception it throws is logged and the task counts as done.
TaskHandle Run(std::function<void()> fn);

}  // namespace engine::jobs
