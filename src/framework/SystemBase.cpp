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

void SystemBaseWithMainThread::RunOnMainThread(std::function<void()> runnable) {
    std::lock_guard lock(m_CallbacksLock);
    m_Callbacks.push_back(std::move(runnable));
    m_CallbacksPending.store(true, std::memory_order_release);
}

void SystemBaseWithMainThread::OnUpdate() {
    if (!m_CallbacksPending.load(std::memory_order_acquire)) return;
    {
        std::lock_guard lock(m_CallbacksLock);
        for (auto& action : m_Callbacks) m_ExecuteCallbacks.push_back(std::move(action));
        m_Callbacks.clear();
        m_CallbacksPending.store(false, std::memory_order_release);
    }
    for (auto& action : m_ExecuteCallbacks)
        if (action) engine::Guarded(action);
    m_ExecuteCallbacks.clear();
}

}  // namespace CV
