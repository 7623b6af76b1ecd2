#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Object.h"
#include "framework/GameState.h"

namespace CV {

class GameManager;

// A long-lived system, created by its startup and owned by the manager.
class SystemBase : public engine::Object {
public:
    const char* GetTypeName() const override { return "CV.SystemBase"; }

    GameManager* manager = nullptr;
    GameState state = GameState::None;

    // Ends the system: OnDisabled, OnDestroyed, then the object is destroyed.
    virtual void Dispose();

    virtual void OnCreated() {}
    virtual void OnEnabled() {}
    virtual void OnReset() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    virtual void OnGUI() {}
    virtual void OnFocus(bool /*hasFocus*/) {}
    virtual void OnPause(bool /*pauseStatus*/) {}
    virtual void OnQuit() {}

    // Creates a system object; its OnCreated and OnEnabled run inside this call.
    template <typename T, typename... Args>
    static T* Create(Args&&... args) {
        T* system = engine::Object::Create<T>(std::forward<Args>(args)...);
        static_cast<SystemBase*>(system)->OnCreated();
        static_cast<SystemBase*>(system)->OnEnabled();
        return system;
    }

    bool disposed() const { return m_Disposed; }

private:
    bool m_Disposed = false;
};

// The queue of actions handed to the main thread. Other threads hold it by a shared pointer,
// so it outlives its system; once closed it drops whatever arrives.
class MainThreadQueue {
public:
    // Any thread. False when the queue was closed.
    bool Post(std::function<void()> runnable);
    // Main thread: runs what was queued, each action guarded.
    void Run();
    void Close();

private:
    std::atomic<bool> m_CallbacksPending{false};
    std::mutex m_CallbacksLock;
    bool m_Closed = false;
    std::vector<std::function<void()>> m_Callbacks;
    std::vector<std::function<void()>> m_ExecuteCallbacks;
};

// A system whose work can be handed over from any thread; queued actions run in OnUpdate.
class SystemBaseWithMainThread : public SystemBase {
public:
    // Any thread.
    void RunOnMainThread(std::function<void()> runnable) { m_Queue->Post(std::move(runnable)); }
    void OnUpdate() override { m_Queue->Run(); }
    void Dispose() override;

    // For answers from other threads that may arrive after the system is gone.
    const std::shared_ptr<MainThreadQueue>& mainThreadQueue() const { return m_Queue; }

private:
    std::shared_ptr<MainThreadQueue> m_Queue = std::make_shared<MainThreadQueue>();
};

}  // namespace CV
