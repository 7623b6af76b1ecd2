#pragma once
// Asynchronous content operations. An operation completes once; its Completed handlers run
// later in the frame loop, never inside the call that subscribes, even when the operation
// is already done. Handles count references explicitly and carry the operation's version,
// so a handle kept after the last release is stale and harmless (IsValid() false).
#include <any>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentObject.h"

namespace engine::content {

class ResourceManager;

enum class AsyncOperationStatus : int { None = 0, Succeeded = 1, Failed = 2 };

struct DownloadStatus {
    std::int64_t TotalBytes = 0;
    std::int64_t DownloadedBytes = 0;
    bool IsDone = false;
    float Percent() const {
        if (TotalBytes > 0) return static_cast<float>(static_cast<double>(DownloadedBytes) / static_cast<double>(TotalBytes));
        return IsDone ? 1.0f : 0.0f;
    }
};

// The failure of an operation; the cause that led to it, if any, is its inner exception.
class OperationException : public std::runtime_error {
public:
    explicit OperationException(const std::string& message, std::exception_ptr inner = nullptr)
        : std::runtime_error(message), m_Inner(std::move(inner)) {}
    const std::exception_ptr& inner() const { return m_Inner; }

private:
    std::exception_ptr m_Inner;
};

// what() of an exception pointer; empty for null.
std::string ExceptionMessage(const std::exception_ptr& error);
// The message and those of its inner causes, outermost first, each after "; caused by: ";
// empty for null. A failed group names only itself: the causes tell why.
std::string ExceptionChain(const std::exception_ptr& error);
std::exception_ptr MakeOperationException(const std::string& message, std::exception_ptr inner = nullptr);

class AsyncOperationBase : public std::enable_shared_from_this<AsyncOperationBase> {
public:
    using CompletedHandler = std::function<void(AsyncOperationBase&)>;

    AsyncOperationBase() = default;
    virtual ~AsyncOperationBase() = default;
    AsyncOperationBase(const AsyncOperationBase&) = delete;
    AsyncOperationBase& operator=(const AsyncOperationBase&) = delete;

    AsyncOperationStatus Status() const { return m_Status; }
    bool IsDone() const { return m_Status != AsyncOperationStatus::None; }
    const std::exception_ptr& OperationException() const { return m_Exception; }
    const std::any& Result() const { return m_Result; }
    virtual float PercentComplete() const { return IsDone() ? 1.0f : 0.0f; }
    virtual DownloadStatus GetDownloadStatus() const { return {0, 0, IsDone()}; }
    virtual std::string DebugName() const { return "AsyncOperation"; }

    int Version() const { return m_Version; }
    int ReferenceCount() const { return m_RefCount; }
    void Acquire() { ++m_RefCount; }
    // At zero the operation is destroyed: its version moves on, so old handles go stale.
    void Release();

    // Starts the operation on the manager (once).
    void Start(ResourceManager* manager);
    bool IsRunning() const { return m_Started && !IsDone(); }
    ResourceManager* resourceManager() const { return m_Manager; }

    // Completes once; later calls are ignored. A failure without an exception gets one from error.
    void Complete(std::any result, bool success, std::exception_ptr error);
    void Complete(std::any result, bool success, const std::string& error);
    void Complete(std::any result, bool success, const char* error) { Complete(std::move(result), success, std::string(error)); }
    void Complete(std::any result, bool success, std::nullptr_t) { Complete(std::move(result), success, std::exception_ptr{}); }

    // User handlers: deferred to the manager's next update when the operation is already done.
    void AddCompleted(CompletedHandler handler);
    // Composition: runs at completion, or at once when already done.
    void OnCompletedInternal(CompletedHandler handler);

    // Blocks the main thread, driving the frame's hand-offs, until done or the deadline passes.
    bool WaitForCompletion(double timeoutSeconds);

protected:
    friend bool StepOperation(AsyncOperationBase& op);
    virtual void Execute() = 0;
    // One synchronous step toward completion; true when the operation is done.
    virtual bool InvokeWaitForCompletion() { return IsDone(); }
    // The last reference went away.
    virtual void Destroy() {}

private:
    void RunHandlers();

    AsyncOperationStatus m_Status = AsyncOperationStatus::None;
    std::exception_ptr m_Exception;
    std::any m_Result;
    ResourceManager* m_Manager = nullptr;
    int m_RefCount = 1;
    int m_Version = 0;
    bool m_Started = false;
    bool m_Destroyed = false;
    std::vector<CompletedHandler> m_Internal;
    std::vector<CompletedHandler> m_Handlers;
};

// An operation whose work is a function run when it starts (it completes the operation, now
// or later).
class LambdaOperation final : public AsyncOperationBase {
public:
    explicit LambdaOperation(std::function<void(LambdaOperation&)> run, std::string name = "LambdaOperation")
        : m_Run(std::move(run)), m_Name(std::move(name)) {}
    std::string DebugName() const override { return m_Name; }

protected:
    void Execute() override { m_Run(*this); }

private:
    std::function<void(LambdaOperation&)> m_Run;
    std::string m_Name;
};

namespace detail {
template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename X>
struct IsSharedPtr<std::shared_ptr<X>> : std::true_type {
    using element = X;
};

template <typename T>
struct IsSharedPtrVector : std::false_type {};
template <typename X>
struct IsSharedPtrVector<std::vector<std::shared_ptr<X>>> : std::true_type {
    using element = X;
};

template <typename T>
T CastResult(const std::any& value) {
    if (const T* direct = std::any_cast<T>(&value)) return *direct;
    if constexpr (IsSharedPtrVector<T>::value) {
        using X = typename IsSharedPtrVector<T>::element;
        T out;
        if (const auto* list = std::any_cast<std::vector<ContentObjectPtr>>(&value))
            for (const auto& item : *list)
                if (auto cast = std::dynamic_pointer_cast<X>(item)) out.push_back(std::move(cast));
        return out;
    }
    if constexpr (IsSharedPtr<T>::value) {
        using X = typename IsSharedPtr<T>::element;
        if constexpr (std::is_base_of_v<ContentObject, X>) {
            if (const auto* object = std::any_cast<ContentObjectPtr>(&value)) return std::dynamic_pointer_cast<X>(*object);
        }
    }
    return T{};
}
}  // namespace detail

template <typename T = void>
class AsyncOperationHandle {
public:
    AsyncOperationHandle() = default;
    explicit AsyncOperationHandle(std::shared_ptr<AsyncOperationBase> op)
        : m_Op(std::move(op)), m_Version(m_Op ? m_Op->Version() : 0) {}
    template <typename U>
    AsyncOperationHandle(const AsyncOperationHandle<U>& other) : m_Op(other.InternalOp()), m_Version(other.InternalVersion()) {}

    bool IsValid() const { return m_Op && m_Op->Version() == m_Version; }
    AsyncOperationStatus Status() const { return IsValid() ? m_Op->Status() : AsyncOperationStatus::None; }
    bool IsDone() const { return IsValid() && m_Op->IsDone(); }
    bool isDone() const { return IsDone(); }
    std::exception_ptr OperationException() const { return IsValid() ? m_Op->OperationException() : nullptr; }
    std::string ErrorMessage() const { return ExceptionMessage(OperationException()); }
    float PercentComplete() const { return IsValid() ? m_Op->PercentComplete() : 0.0f; }
    DownloadStatus GetDownloadStatus() const { return IsValid() ? m_Op->GetDownloadStatus() : DownloadStatus{}; }
    int ReferenceCount() const { return IsValid() ? m_Op->ReferenceCount() : 0; }
    std::string DebugName() const { return IsValid() ? m_Op->DebugName() : "InvalidHandle"; }

    auto Result() const {
        if constexpr (std::is_void_v<T>) {
            static const std::any kEmpty;
            return IsValid() ? m_Op->Result() : kEmpty;
        } else {
            return IsValid() ? detail::CastResult<T>(m_Op->Result()) : T{};
        }
    }

    // Runs later in the frame loop, never inside this call.
    void Completed(std::function<void(AsyncOperationHandle)> handler) const {
        if (!IsValid() || !handler) return;
        int version = m_Version;
        m_Op->AddCompleted([handler = std::move(handler), version](AsyncOperationBase& op) {
            AsyncOperationHandle h(op.shared_from_this());
            h.m_Version = version;
            if (h.IsValid()) handler(h);
        });
    }
    // False when the deadline passed first (the operation goes on) or the handle is stale.
    bool WaitForCompletion(double timeoutSeconds = 30.0) const { return IsValid() && m_Op->WaitForCompletion(timeoutSeconds); }

    void Acquire() const {
        if (IsValid()) m_Op->Acquire();
    }
    // A stale handle releases nothing.
    void Release() const {
        if (IsValid()) m_Op->Release();
    }

    template <typename U>
    AsyncOperationHandle<U> Convert() const {
        AsyncOperationHandle<U> h(m_Op);
        h.SetVersion(m_Version);
        return h;
    }

    const std::shared_ptr<AsyncOperationBase>& InternalOp() const { return m_Op; }
    int InternalVersion() const { return m_Version; }
    void SetVersion(int version) { m_Version = version; }
    bool operator==(const AsyncOperationHandle& other) const { return m_Op == other.m_Op && m_Version == other.m_Version; }

private:
    template <typename U>
    friend class AsyncOperationHandle;
    std::shared_ptr<AsyncOperationBase> m_Op;
    int m_Version = 0;
};

}  // namespace engine::content
