#pragma once
#include <atomic>
#include <mutex>
#include <thread>

namespace Kestrune {

// One short pause in a busy wait: lets the other hardware thread of the core run.
inline void CpuRelax() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The send pipe's critical sections are a message's copy long. A caller that finds the lock taken
// spins briefly, then yields, rather than sleeping in the kernel and paying for a wake-up on
// every unlock; an uncontended lock and unlock cost one exchange and one plain store, where
// a mutex pays two atomic read-modify-writes.
class SpinMutex {
public:
    bool try_lock() noexcept {
        return !m_Held.load(std::memory_order_relaxed) && !m_Held.exchange(true, std::memory_order_acquire);
    }
    void lock() noexcept {
        if (try_lock()) return;
        for (int spin = 0;; ++spin) {
            while (m_Held.load(std::memory_order_relaxed)) {
                // The holder may have been preempted: after a while, let it run.
                if (++spin > 2048) {
                    std::this_thread::yield();
                } else {
                    CpuRelax();
                }
            }
            if (try_lock()) return;
        }
    }
    void unlock() noexcept { m_Held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_Held{false};
};

inline std::unique_lock<SpinMutex> Acquire(SpinMutex& mutex) { return std::unique_lock<SpinMutex>(mutex); }

// For a lock both sides hold for whole runs of entries: a caller that finds it taken tries a
// while, then sleeps until the holder lets go.
inline std::unique_lock<std::mutex> Acquire(std::mutex& mutex) {
    for (int spin = 0; spin < 2048; ++spin) {
        if (mutex.try_lock()) return std::unique_lock<std::mutex>(mutex, std::adopt_lock);
        CpuRelax();
    }
    return std::unique_lock<std::mutex>(mutex);
}

}  // namespace Kestrune
