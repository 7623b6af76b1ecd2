#pragma once
// Threads that run download transfers, at most `limit` at once, in the order they were given.
// A thread that ends a transfer takes the next waiting one itself, so a freed slot is refilled
// at once instead of after a round trip through the main thread's frame. Threads are made as
// they are needed and then kept, waiting for work.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Corvane::Addressable {

class DownloadRunners {
public:
    using Job = std::function<void()>;

    explicit DownloadRunners(std::size_t limit);
    // Drops the waiting jobs and joins every thread once its job ends.
    ~DownloadRunners();
    DownloadRunners(const DownloadRunners&) = delete;
    DownloadRunners& operator=(const DownloadRunners&) = delete;

    void SetLimit(std::size_t limit);
    void Submit(Job job);
    // Drops the waiting jobs; the running ones go on but hold no place any more, so a new
    // round of jobs does not wait behind them.
    void Release();
    // Blocks until no job runs (waiting jobs are not counted).
    void WaitIdle();
    std::size_t ThreadCount() const;

private:
    void Work();
    // Caller holds the lock: enough threads for the waiting jobs, within the limit.
    void Grow();

    mutable std::mutex m_Mutex;
    std::condition_variable m_Ready;
    std::condition_variable m_Ended;
    std::deque<Job> m_Waiting;
    std::vector<std::thread> m_Threads;
    std::size_t m_Limit;
    // Jobs of the current round that run; every running job, of any round.
    std::size_t m_Busy = 0;
    std::size_t m_Running = 0;
    std::uint64_t m_Round = 0;
    bool m_Stop = false;
};

}  // namespace Corvane::Addressable
