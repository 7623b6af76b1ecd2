#pragma once
// Frame-stepped routines as C++20 coroutines. A routine is lazy until started, runs
// synchronously to its first suspension, and resumes the routine awaiting it in the
// same tick it finishes. A routine that throws ends; the exception is logged at error
// level and the routine awaiting it never resumes.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Object;
struct RoutineEntry;

struct RoutineState {
    bool done = false;
    bool failed = false;
    bool stopped = false;
    std::string error;
};

// What a caller keeps of a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : m_State(std::move(state)) {}
    bool IsDone() const { return !m_State || m_State->done; }
    bool IsFailed() const { return m_State && m_State->failed; }
    bool IsRunning() const { return m_State && !m_State->done; }
    const std::shared_ptr<RoutineState>& state() const { return m_State; }

private:
    std::shared_ptr<RoutineState> m_State;
};

class Routine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;
        RoutineEntry* entry = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        bool failed = false;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : m_Handle(std::exchange(other.m_Handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            m_Handle = std::exchange(other.m_Handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(m_Handle); }
    bool IsDone() const { return !m_Handle || m_Handle.done(); }

    // Awaiting a routine starts it at once; the awaiter goes on when it finishes.
    bool await_ready() const noexcept { return !m_Handle || m_Handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle handle() const { return m_Handle; }

private:
    explicit Routine(Handle h) : m_Handle(h) {}
    void Reset() {
        if (m_Handle) m_Handle.destroy();
        m_Handle = {};
    }
    Handle m_Handle;
};

// Awaitables. Each suspends the routine until the frame loop finds its condition met,
// checked once per frame after the updates. Await named objects (`WaitUntil ready(...);
// co_await ready;`): GCC 12 can destroy a temporary of a co_await expression twice.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    explicit WaitForSeconds(double seconds) : m_Seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
    double m_Seconds;
};

struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(double seconds) : m_Seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
    double m_Seconds;
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> predicate) : m_Predicate(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
    std::function<bool()> m_Predicate;
};

struct WaitWhile {
    explicit WaitWhile(std::function<bool()> predicate) : m_Predicate(std::move(predicate)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
    std::function<bool()> m_Predicate;
};

// Waits for anything with isDone() (async operations, started routines).
template <typename Op>
WaitUntil WaitFor(const Op& operation) {
    return WaitUntil([&operation] { return operation.isDone(); });
}
inline WaitUntil WaitFor(RoutineHandle handle) {
    return WaitUntil([handle] { return handle.IsDone(); });
}

// The set of running routines, driven once per frame by the player.
class Routines {
public:
    // Runs the routine to its first suspension; it ends early when `owner` is destroyed.
    static RoutineHandle Start(Routine routine, const Object* owner = nullptr);
    static void Stop(const RoutineHandle& handle);
    static void StopAll(const Object* owner);
    // Resumes every routine whose wait is over; waits begun meanwhile are checked next frame.
    static void Tick();
    static void Clear();
    static std::size_t RunningCount();
};

}  // namespace engine
