#include "framework/SystemBase.h"

#include "engine/core/Guard.h"

namespace CV {

void SystemBase::Dispose() {
    if (m_Disposed) return;
    m_Disposed = true;
    OnDisabled();
    OnDestroyed();
    engine::Object::Destroy(this);
}

bool MainThreadQueue::Post(std::function<void()> runnable) {
    std::lock_guard lock(m_CallbacksLock);
    if (m_Closed) return false;
    m_Callbacks.push_back(std::move(runnable));
    m_CallbacksPending.store(true, std::memory_order_release);
    return true;
}

void MainThreadQueue::Run() {
    if (!m_CallbacksPending.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(m_CallbacksLock);
        for (auto& action : m_Callbacks) m_ExecuteCallbacks.push_back(std::move(action));
        m_Callbacks.clear();
        m_CallbacksPending.store(false, std::memory_order_release);
    }
    // Moved out first: an action may queue more, which run next frame.
    auto actions = std::move(m_ExecuteCallbacks);
    m_ExecuteCallbacks.clear();
    for (auto& action : actions)
        if (action) engine::Guarded(action);
}

void MainThreadQueue::Close() {
    std::vector<std::function<void()>> dropped;
    std::lock_guard lock(m_CallbacksLock);
    m_Closed = true;
    dropped.swap(m_Callbacks);
    m_CallbacksPending.store(false, std::memory_order_release);
}

void SystemBaseWithMainThread::Dispose() {
    m_Queue->Close();
    SystemBase::Dispose();
}

}  // namespace CV
