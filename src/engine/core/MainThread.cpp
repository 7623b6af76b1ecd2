/*
 * Collects callbacks under a mutex and runs them on the thread that calls Drain. Post fills
 * pending and raises hasPending; Drain swaps that list into running and works through it with the
 * lock released.
 */
#include "engine/core/MainThread.h"

#include <atomic>
#include <exception>

#include "engine/core/Debug.h"

namespace engine {

namespace {
struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> pending;
    std::vector<std::function<void()>> running;
    std::atomic<bool> hasPending{false};
    // Until MarkCurrent is called, the main thread is whichever thread first touches the queue.
    std::atomic<std::thread::id> mainId{std::this_thread::get_id()};
};
Queue& TheQueue() {
    static Queue s_Queue;
    return s_Queue;
}
}  // namespace

void MainThread::Post(std::function<void()> action) {
    if (!action) return;
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.pending.push_back(std::move(action));
    q.hasPending.store(true, std::memory_order_release);
}

bool MainThread::IsMainThread() { return TheQueue().mainId.load() == std::this_thread::get_id(); }

void MainThread::MarkCurrent() { TheQueue().mainId.store(std::this_thread::get_id()); }

void MainThread::Drain() {
    Queue& q = TheQueue();
    // Skips the lock when nothing waits; a Post that just misses this check is picked up by the
    // next Drain.
    if (!q.hasPending.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(q.mutex);
        // Running the actions outside the lock lets them call Post without deadlocking.
        q.running.swap(q.pending);
        q.hasPending.store(false, std::memory_order_release);
    }
    for (auto& action : q.running) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        } catch (...) {
            Debug::LogError("unknown exception in a main-thread action");
        }
    }
    q.running.clear();
}

void MainThread::Clear() {
    Queue& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.pending.clear();
    q.hasPending.store(false);
}

}  // namespace engine
