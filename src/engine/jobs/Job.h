#pragma once
// The shared state of one scheduled job: batches that any worker (or the main thread, while
// it waits) claims one at a time, and the jobs that wait for it. Internal to the job system.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/jobs/InlineFunction.h"

namespace engine::jobs::detail {

struct Job {
    // Runs items [begin, end); called from several threads at once.
    InlineFunction<void(int begin, int end)> body;
    int count = 0;
    int batchSize = 1;
    int batches = 0;
    bool isTask = false;  // background task: the main thread waits for it but never runs it

    std::atomic<int> nextBatch{0};
    std::atomic<int> doneBatches{0};
    std::atomic<bool> failed{false};
    std::atomic<bool> finishedFlag{false};

    std::mutex mutex;
    std::condition_variable finishedSignal;
    bool finished = false;                          // under mutex
    bool ready = false;                             // under mutex
    std::vector<std::shared_ptr<Job>> dependents;   // under mutex

    // Main thread only: run once before the first batch (in the thread that makes the job
    // ready), and once at completion.
    InlineFunction<void()> prepare;
    InlineFunction<void()> finalize;
    bool finalized = false;
    // Unfinalized jobs upstream of this one whose completion work must land first.
    std::vector<std::shared_ptr<Job>> upstream;
    // A transform job's poses and writes, so jobs scheduled after it can see its writes.
    std::shared_ptr<void> transformData;

    // Claims and runs batches until none is left.
    void Work();
    // Back to a fresh job for the pool, keeping the lists' capacity.
    void Recycle();
    // Any thread.
    bool IsFinished() const { return finishedFlag.load(std::memory_order_acquire); }
};

}  // namespace engine::jobs::detail
