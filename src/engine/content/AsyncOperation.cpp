/*
 * Carries a content operation from start through one completion to teardown, and packs failures
 * into chained exceptions. Start runs Execute; Complete stores result, exception and status, then
 * RunHandlers calls the waiting callbacks. Status, version and reference count are plain members
 * without a lock, so the calls belong on one thread. Late subscribers and blocking waits both
 * depend on the manager's deferred queue and the main thread's queue being pumped.
 */
#include "engine/content/AsyncOperation.h"

#include <chrono>
#include <thread>

#include "engine/content/ResourceManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"

namespace engine::content {

std::string ExceptionMessage(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

std::string ExceptionChain(const std::exception_ptr& error) {
    // Chains are built by the content system and short; the bound only guards against a cycle.
    constexpr int kMaxDepth = 32;
    std::string text;
    std::exception_ptr current = error;
    for (int depth = 0; current && depth < kMaxDepth; ++depth) {
        if (!text.empty()) text += "; caused by: ";
        text += ExceptionMessage(current);
        // Rethrowing is how the type behind the pointer is found. The exception being handled
        // stays alive until its handler ends, so current can be overwritten while e is still read.
        // Any other type carries no inner cause and ends the chain.
        try {
            std::rethrow_exception(current);
        } catch (const OperationException& e) {
            current = e.inner();
        } catch (...) {
            current = nullptr;
        }
    }
    return text;
}

std::exception_ptr MakeOperationException(const std::string& message, std::exception_ptr inner) {
    return std::make_exception_ptr(engine::content::OperationException(message, std::move(inner)));
}

void AsyncOperationBase::Release() {
    // The count starts at 1 for the creator, so two Acquire calls need three releases. Surplus
    // releases stop here and cannot run Destroy twice.
    if (m_Destroyed || m_RefCount <= 0) return;
    if (--m_RefCount > 0) return;
    m_Destroyed = true;
    // Moves on before Destroy runs, so handles taken earlier already read as invalid during
    // teardown. User handlers still queued are dropped unrun.
    ++m_Version;
    // Keep the operation alive while it tears down.
    auto self = shared_from_this();
    m_Handlers.clear();
    Guarded([&] { Destroy(); });
}

void AsyncOperationBase::Start(ResourceManager* manager) {
    if (m_Started) return;
    m_Started = true;
    m_Manager = manager;
    auto self = shared_from_this();
    try {
        Execute();
    } catch (...) {
        // If Execute completed the operation before throwing, this call returns at once and the
        // first outcome stands.
        Complete(std::any{}, false, std::current_exception());
    }
}

void AsyncOperationBase::Complete(std::any result, bool success, const std::string& error) {
    Complete(std::move(result), success, success ? nullptr : MakeOperationException(error.empty() ? "Operation failed" : error));
}

void AsyncOperationBase::Complete(std::any result, bool success, std::exception_ptr error) {
    if (IsDone()) return;
    auto self = shared_from_this();
    m_Result = std::move(result);
    if (!success && !error) error = MakeOperationException(DebugName() + " failed");
    m_Exception = success ? nullptr : error;
    // Set before any handler runs: a handler that calls Complete again is ignored, and one that
    // subscribes takes the deferred path.
    m_Status = success ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
    if (!success) {
        AsyncOperationHandle<> handle(self);
        ResourceManager::ReportFailure(handle, m_Exception);
    }
    RunHandlers();
}

// Both lists are moved out first, so handlers can subscribe without disturbing the loop. Internal
// handlers go first, and the user list is taken only afterwards: if an internal handler drops the
// last reference, Release has emptied it.
void AsyncOperationBase::RunHandlers() {
    auto internal = std::move(m_Internal);
    m_Internal.clear();
    for (auto& h : internal) Guarded([&] { h(*this); });
    auto handlers = std::move(m_Handlers);
    m_Handlers.clear();
    for (auto& h : handlers) Guarded([&] { h(*this); });
}

void AsyncOperationBase::AddCompleted(CompletedHandler handler) {
    if (!handler || m_Destroyed) return;
    if (!IsDone()) {
        m_Handlers.push_back(std::move(handler));
        return;
    }
    // Already done: still never inside the subscribing call.
    auto self = shared_from_this();
    // Holding self keeps the operation alive until delivery, even if its last reference is
    // released meanwhile.
    auto deliver = [self, handler = std::move(handler)] { handler(*self); };
    if (m_Manager)
        m_Manager->Defer(std::move(deliver));
    else
        MainThread::Post(std::move(deliver));
}

void AsyncOperationBase::OnCompletedInternal(CompletedHandler handler) {
    if (!handler) return;
    if (IsDone()) {
        handler(*this);
        return;
    }
    m_Internal.push_back(std::move(handler));
}

bool AsyncOperationBase::WaitForCompletion(double timeoutSeconds) {
    using Clock = std::chrono::steady_clock;
    auto self = shared_from_this();
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!IsDone()) {
        // The step comes before the deadline test, so a timeout of 0 still gets one attempt.
        if (InvokeWaitForCompletion() || IsDone()) break;
        if (Clock::now() >= deadline) {
            Debug::LogFormat(LogType::Error, "{0} did not complete within {1} seconds.", DebugName(), ToString(timeoutSeconds));
            return false;
        }
        // The hand-offs that finish async work happen on this thread: run them here.
        MainThread::Drain();
        if (m_Manager) m_Manager->DeliverDeferred();
        if (!IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return IsDone();
}

// Takes a single step through friend access, without the sleep, deadline or queue draining of
// WaitForCompletion.
bool StepOperation(AsyncOperationBase& op) { return op.InvokeWaitForCompletion() || op.IsDone(); }

}  // namespace engine::content
