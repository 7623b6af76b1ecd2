#pragma once
// Multicast events. Invoke walks a snapshot, so handlers may add or remove handlers
// while it runs; those changes take effect from the next invoke.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <mutex>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Guard.h"

namespace engine {

// An Event belongs to one thread at a time (ConcurrentEvent is for several): its handler list
// is counted without atomics, so an invoke costs no atomic operation, while a list being walked
// stays alive until the walk ends, even when a handler destroys the event.
template <typename... Args>
class Event {
public:
    using Handler = Delegate<void(Args...)>;

    Event() = default;
    Event(const Event& other) noexcept : m_Handlers(other.m_Handlers) { Retain(m_Handlers); }
    Event(Event&& other) noexcept : m_Handlers(std::exchange(other.m_Handlers, nullptr)) {}
    Event& operator=(const Event& other) noexcept {
        Retain(other.m_Handlers);
        Set(other.m_Handlers);
        return *this;
    }
    Event& operator=(Event&& other) noexcept {
        if (this != &other) Set(std::exchange(other.m_Handlers, nullptr));
        return *this;
    }
    ~Event() { Release(m_Handlers); }

    void Add(Handler handler) {
        if (!handler) return;
        auto next = m_Handlers ? std::make_unique<List>(m_Handlers->handlers) : std::make_unique<List>();
        next->handlers.push_back(std::move(handler));
        Set(next.release());
    }
    // Removes the last occurrence of an equal handler; false when there is none.
    bool Remove(const Handler& handler) {
        if (!m_Handlers) return false;
        const auto& handlers = m_Handlers->handlers;
        auto it = std::find(handlers.rbegin(), handlers.rend(), handler);
        if (it == handlers.rend()) return false;
        auto next = std::make_unique<List>(handlers);
        next->handlers.erase(next->handlers.begin() + (std::distance(it, handlers.rend()) - 1));
        Set(next->handlers.empty() ? nullptr : next.release());
        return true;
    }
    void Clear() { Set(nullptr); }
    bool empty() const { return !m_Handlers; }
    std::size_t size() const { return m_Handlers ? m_Handlers->handlers.size() : 0; }

    // Exceptions of a handler reach the caller; handlers after it do not run.
    void Invoke(Args... args) const {
        const Walk walk(m_Handlers);
        if (!walk.list) return;
        for (const auto& h : walk.list->handlers) h(args...);
    }
    // Each handler guarded: one that throws is logged at error level and the others still run.
    void InvokeGuarded(Args... args) const {
        const Walk walk(m_Handlers);
        if (!walk.list) return;
        for (const auto& h : walk.list->handlers) Guarded([&] { h(args...); });
    }

    Event& operator+=(Handler h) { Add(std::move(h)); return *this; }
    Event& operator-=(const Handler& h) { Remove(h); return *this; }

private:
    // Never changed once published: a change makes a new list.
    struct List {
        List() = default;
        explicit List(const std::vector<Handler>& from) : handlers(from) {}
        std::vector<Handler> handlers;
        std::size_t refs = 1;
    };
    // Holds the list an invoke walks, so changes during it apply from the next invoke.
    struct Walk {
        explicit Walk(List* handlers) noexcept : list(handlers) { Retain(list); }
        ~Walk() { Release(list); }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        List* list;
    };
    static void Retain(List* list) noexcept {
        if (list) ++list->refs;
    }
    static void Release(List* list) noexcept {
        if (list && --list->refs == 0) Destroy(list);
    }
    // Out of line: inlined, the compiler cannot follow the counts and warns of a use after free.
    [[gnu::noinline]] static void Destroy(List* list) noexcept { delete list; }
    // Takes over one count of list.
    void Set(List* list) noexcept { Release(std::exchange(m_Handlers, list)); }

    List* m_Handlers = nullptr;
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
