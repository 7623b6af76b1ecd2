#pragma once
// A pointer that any thread may call through while its owner takes it away. Clearing or
// replacing it waits for the calls already under way, so the old target may be destroyed
// as soon as that returns. Only the owner's thread clears or replaces it, never from inside
// a call made through it.
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace CV::Log {

template <typename T>
class GuardedPointer {
public:
    // Keeps the target alive while it lives; empty when no target was set.
    class Lease {
    public:
        Lease() = default;
        explicit operator bool() const { return m_Target != nullptr; }
        T* operator->() const { return m_Target; }
        T* get() const { return m_Target; }

    private:
        friend class GuardedPointer;
        Lease(std::shared_lock<std::shared_mutex> lock, T* target) : m_Lock(std::move(lock)), m_Target(target) {}
        std::shared_lock<std::shared_mutex> m_Lock;
        T* m_Target = nullptr;
    };

    GuardedPointer() = default;
    GuardedPointer(const GuardedPointer&) = delete;
    GuardedPointer& operator=(const GuardedPointer&) = delete;

    Lease Acquire() const {
        // Callers that see no target never touch the lock, so an owner waiting for the lock
        // is not starved by a stream of new callers.
        if (!m_Target.load(std::memory_order_acquire)) return {};
        std::shared_lock lock(m_Lock);
        T* target = m_Target.load(std::memory_order_acquire);
        if (!target) return {};
        return Lease(std::move(lock), target);
    }

    // Unguarded look, for the owner's thread.
    T* Peek() const { return m_Target.load(std::memory_order_acquire); }

    // Answers the old target, which no call uses any more.
    T* Exchange(T* next) {
        T* old = m_Target.exchange(nullptr, std::memory_order_acq_rel);
        std::unique_lock lock(m_Lock);
        m_Target.store(next, std::memory_order_release);
        return old;
    }

    // Clears only while the pointer still holds `expected`; then waits like Exchange.
    bool ClearIf(T* expected) {
        T* current = expected;
        if (!expected || !m_Target.compare_exchange_strong(current, nullptr, std::memory_order_acq_rel)) return false;
        std::unique_lock lock(m_Lock);
        return true;
    }

private:
    std::atomic<T*> m_Target{nullptr};
    mutable std::shared_mutex m_Lock;
};

}  // namespace CV::Log
