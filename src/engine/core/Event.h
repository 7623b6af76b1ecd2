#pragma once
// Multicast events. Invoke walks a snapshot, so handlers may add or remove handlers
// while it runs; those changes take effect from the next invoke.
#include <algorithm>
#include <mutex>
#include <memory>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Guard.h"

namespace engine {

template <typename... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler handler) {
        if (!handler) return;
        auto next = m_Handlers ? std::make_shared<List>(*m_Handlers) : std::make_shared<List>();
        next->push_back(std::move(handler));
        m_Handlers = std::move(next);
    }
    // Removes the last occurrence of an equal handler; false when there is none.
    bool Remove(const Handler& handler) {
        if (!m_Handlers) return false;
        auto it = std::find(m_Handlers->rbegin(), m_Handlers->rend(), handler);
        if (it == m_Handlers->rend()) return false;
        auto next = std::make_shared<List>(*m_Handlers);
        next->erase(next->begin() + (std::distance(it, m_Handlers->rend()) - 1));
        m_Handlers = next->empty() ? nullptr : std::move(next);
        return true;
    }
    void Clear() { m_Handlers.reset(); }
    bool empty() const { return !m_Handlers; }
    std::size_t size() const { return m_Handlers ? m_Handlers->size() : 0; }

    // Exceptions of a handler reach the caller; handlers after it do not run.
    void Invoke(Args... args) const {
        auto snapshot = m_Handlers;
        if (!snapshot) return;
        for (const auto& h : *snapshot) h(args...);
    }
    // Each handler guarded: one that throws is logged at error level and the others still run.
    void InvokeGuarded(Args... args) const {
        auto snapshot = m_Handlers;
        if (!snapshot) return;
        for (const auto& h : *snapshot) Guarded([&] { h(args...); });
    }

    Event& operator+=(Handler h) { Add(std::move(h)); return *this; }
    Event& operator-=(const Handler& h) { Remove(h); return *this; }

private:
    using List = std::vector<Handler>;
    std::shared_ptr<const List> m_Handlers;
};

// Subscribing and unsubscribing are safe from any thread: copy-on-write of the handler
// list under a short lock; Invoke walks a snapshot outside it.
template <typename... Args>
class ConcurrentEvent {
public:
    using Handler = Delegate<void(Args...)>;

    void Add(Handler handler) {
        if (!handler) return;
        Update([&](List& list) { list.push_back(handler); return true; });
    }
    bool Remove(const Handler& handler) {
        return Update([&](List& list) {
            auto it = std::find(list.rbegin(), list.rend(), handler);
            if (it == list.rend()) return false;
            list.erase(std::next(it).base());
            return true;
        });
    }
    void Clear() {
        std::lock_guard lock(m_Lock);
        m_Handlers.reset();
    }
    bool empty() const { return !Snapshot(); }
    void Invoke(Args... args) const {
        auto snapshot = Snapshot();
        if (!snapshot) return;
        for (const auto& h : *snapshot) h(args...);
    }

private:
    using List = std::vector<Handler>;
    std::shared_ptr<const List> Snapshot() const {
        std::lock_guard lock(m_Lock);
        return m_Handlers;
    }
    template <typename F>
    bool Update(F&& change) {
        std::lock_guard lock(m_Lock);
        auto next = m_Handlers ? std::make_shared<List>(*m_Handlers) : std::make_shared<List>();
        if (!change(*next)) return false;
        m_Handlers = next->empty() ? nullptr : std::shared_ptr<const List>(std::move(next));
        return true;
    }
    mutable std::mutex m_Lock;
    std::shared_ptr<const List> m_Handlers;
};

}  // namespace engine
