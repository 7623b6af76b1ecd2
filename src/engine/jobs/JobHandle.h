#pragma once
// Handles of scheduled work. An empty handle stands for work that is already complete.
#include <memory>

namespace engine::jobs {

namespace detail {
struct Job;
}

class JobHandle {
public:
    JobHandle() = default;

    // Main thread: waits for the job (helping with its batches meanwhile), then applies what
    // it and the unfinished jobs before it leave for the main thread (transform writes), in
    // order. A second call does nothing more. On a worker it only waits for the work.
    void Complete();
    // Any thread: the work itself has finished (its main-thread writes may still be pending).
    bool IsCompleted() const;

    explicit JobHandle(std::shared_ptr<detail::Job> job) : m_Job(std::move(job)) {}
    const std::shared_ptr<detail::Job>& job() const { return m_Job; }

private:
    std::shared_ptr<detail::Job> m_Job;
};

// A background task on the job pool. It may run for several frames.
class TaskHandle {
public:
    TaskHandle() = default;

    // Blocks until the task has run (or thrown). Do not wait on a worker for a task queued
    // behind it.
    void Wait() const;
    bool IsDone() const;

    explicit TaskHandle(std::shared_ptr<detail::Job> job) : m_Job(std::move(job)) {}

private:
    std::shared_ptr<detail::Job> m_Job;
};

}  // namespace engine::jobs
