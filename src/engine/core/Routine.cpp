/*
 * Runs coroutines cooperatively on one shared scheduler. Start wraps a root routine in an entry
 * and resumes it to its first suspension, each awaitable turns a suspension into a Wait record,
 * and Tick resumes the records whose condition holds. Entries own the coroutine frames, while the
 * shared RoutineState lets a caller's handle outlive them. Stopping sets a flag; Collect frees
 * finished entries later, when no resume is in progress, so a routine may stop itself or start
 * others. Nothing here locks, so calls must stay on one thread.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine {

// One started root and the routines it awaits: their promises share this entry, so stopping or
// failing it ends the whole chain.
struct RoutineEntry {
    Routine root;
    ObjRef<Object> owner;
    // Lets Tick tell a routine started without an owner from one whose owner is gone.
    bool hasOwner = false;
    bool stopped = false;
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();
    bool finished() const { return stopped || state->done; }
};

namespace {

enum class WaitKind { Frame, Scaled, Realtime, Until, While };

struct Wait {
    // The coroutine that suspended, possibly several awaits below entry->root.
    Routine::Handle handle;
    RoutineEntry* entry;
    WaitKind kind;
    std::int64_t frame;
    // Deadline on the clock that kind selects; the other kinds ignore it.
    double until = 0;
    std::function<bool()> predicate;
};

struct Scheduler {
    std::vector<std::unique_ptr<RoutineEntry>> entries;
    std::vector<Wait> waits;
    int running = 0;  // nesting depth of resumes; entries are freed only at depth 0
};

Scheduler& S() {
    static Scheduler s;
    return s;
}

void Register(Routine::Handle h, WaitKind kind, double until, std::function<bool()> predicate) {
    S().waits.push_back({h, h.promise().entry, kind, Time::frameCount(), until, std::move(predicate)});
}

void Resume(std::coroutine_handle<> h) {
    ++S().running;
    h.resume();
    --S().running;
}

// Frees finished entries and their waits when no routine is on the stack.
void Collect() {
    Scheduler& s = S();
    if (s.running > 0) return;
    auto dead = [](const std::unique_ptr<RoutineEntry>& e) { return e->finished(); };
    if (std::none_of(s.entries.begin(), s.entries.end(), dead)) return;
    // Waits go first, because their raw entry pointers would dangle once the entries are freed.
    std::erase_if(s.waits, [](const Wait& w) { return w.entry->finished(); });
    // Entries leave the list before they are destroyed, so a coroutine local whose destructor
    // calls Routines finds the list already consistent.
    std::vector<std::unique_ptr<RoutineEntry>> doomed;
    for (auto& e : s.entries)
        if (e->finished()) doomed.push_back(std::move(e));
    std::erase(s.entries, nullptr);
    for (auto& e : doomed) {
        if (e->stopped && !e->state->done) {
            e->state->done = true;
            e->state->stopped = true;
        }
    }
    doomed.clear();  // destroys the coroutine frames
}

bool Ready(Wait& w) {
    // A wait begun in frame 10 is first examined in frame 11, even with a zero delay or a
    // predicate that already holds.
    if (Time::frameCount() <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::Frame: return true;
        case WaitKind::Scaled: return Time::timeAsDouble() >= w.until;
        case WaitKind::Realtime: return Time::realtimeSinceStartupAsDouble() >= w.until;
        case WaitKind::Until: return w.predicate();
        case WaitKind::While: return !w.predicate();
    }
    return true;
}

void Fail(RoutineEntry* entry, const std::string& text) {
    Debug::LogError(text);
    entry->state->failed = true;
    entry->state->error = text;
    entry->state->done = true;
}

}  // namespace

// Picks what runs after a body ends. Returning the parent's handle transfers control to it without
// deepening the stack; a root marks its entry done instead. After an exception the parent stays
// suspended until its frame is destroyed.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.failed) return std::noop_coroutine();
    if (p.continuation) return p.continuation;
    if (p.entry) p.entry->state->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    failed = true;
    std::string text;
    try {
        throw;
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
        text = "unknown exception";
    }
    if (entry) {
        Fail(entry, text);
    } else {
        Debug::LogError(text);
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    m_Handle.promise().continuation = parent;
    // The child needs the entry before it runs, since Register reads it from the promise of
    // whichever coroutine suspends.
    m_Handle.promise().entry = parent.promise().entry;
    return m_Handle;
}

void NextFrame::await_suspend(Routine::Handle h) { Register(h, WaitKind::Frame, 0, nullptr); }
void WaitForSeconds::await_suspend(Routine::Handle h) {
    // The deadline is fixed here: 0.5 seconds begun at time 2.0 is due on the first tick at 2.5 or
    // later.
    Register(h, WaitKind::Scaled, Time::timeAsDouble() + m_Seconds, nullptr);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) {
    Register(h, WaitKind::Realtime, Time::realtimeSinceStartupAsDouble() + m_Seconds, nullptr);
}
// The predicate moves into the wait, so one WaitUntil object serves a single await.
void WaitUntil::await_suspend(Routine::Handle h) { Register(h, WaitKind::Until, 0, std::move(m_Predicate)); }
void WaitWhile::await_suspend(Routine::Handle h) { Register(h, WaitKind::While, 0, std::move(m_Predicate)); }

RoutineHandle Routines::Start(Routine routine, const Object* owner) {
    if (!routine.valid() || routine.IsDone()) {
        auto state = std::make_shared<RoutineState>();
        state->done = true;
        return RoutineHandle(state);
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->root = std::move(routine);
    if (owner) {
        entry->owner = ObjRef<Object>(const_cast<Object*>(owner));
        entry->hasOwner = true;
    }
    RoutineEntry* raw = entry.get();
    raw->root.handle().promise().entry = raw;
    // Shares the state now, because Collect below frees the entry if the routine already ran to
    // its end.
    RoutineHandle handle(raw->state);
    S().entries.push_back(std::move(entry));
    Resume(raw->root.handle());
    Collect();
    return handle;
}

// An empty handle matches nothing, as each entry has a state. A routine that stops itself still
// runs on to its next suspension.
void Routines::Stop(const RoutineHandle& handle) {
    for (auto& e : S().entries)
        if (e->state == handle.state()) e->stopped = true;
    Collect();
}

void Routines::StopAll(const Object* owner) {
    if (!owner) return;
    for (auto& e : S().entries)
        if (e->hasOwner && e->owner.handle().slot == owner->handle().slot &&
            e->owner.handle().generation == owner->handle().generation)
            e->stopped = true;
    Collect();
}

void Routines::Tick() {
    Scheduler& s = S();
    for (auto& e : s.entries)
        if (e->hasOwner && !e->owner) e->stopped = true;
    std::vector<Wait> pending;
    // Routines resumed below register new waits in s.waits, which must not be the vector being
    // walked.
    pending.swap(s.waits);
    std::vector<Wait> kept;
    for (auto& w : pending) {
        // A routine resumed earlier in this loop may have stopped this one.
        if (w.entry->finished()) continue;
        bool ready = false;
        try {
            ready = Ready(w);
        } catch (const std::exception& e) {
            Fail(w.entry, e.what());
            continue;
        }
        if (!ready) {
            kept.push_back(std::move(w));
            continue;
        }
        Resume(w.handle);
    }
    // Waits that were already pending keep their place before the ones begun this tick.
    kept.insert(kept.end(), std::make_move_iterator(s.waits.begin()), std::make_move_iterator(s.waits.end()));
    s.waits.swap(kept);
    Collect();
}

void Routines::Clear() {
    for (auto& e : S().entries) e->stopped = true;
    Collect();
}

std::size_t Routines::RunningCount() {
    std::size_t n = 0;
    for (auto& e : S().entries)
        if (!e->finished()) ++n;
    return n;
}

}  // namespace engine
