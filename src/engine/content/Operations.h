#pragma once
// Operations made of other operations: a group that completes when all of its members have,
// and a chain that starts a second operation when the first one completes.
#include <functional>
#include <vector>

#include "engine/content/AsyncOperation.h"

namespace engine::content {

using HandleList = std::vector<AsyncOperationHandle<>>;

// Owns one reference of each member; the result is the member list.
class GroupOperation final : public AsyncOperationBase {
public:
    GroupOperation(HandleList members, bool allowFailures) : m_Members(std::move(members)), m_AllowFailures(allowFailures) {}
    const HandleList& members() const { return m_Members; }
    float PercentComplete() const override;
    DownloadStatus GetDownloadStatus() const override;
    std::string DebugName() const override { return "GroupOperation"; }

protected:
    void Execute() override;
    bool InvokeWaitForCompletion() override;
    void Destroy() override;

private:
    void CheckDone();
    HandleList m_Members;
    bool m_AllowFailures;
};

// Waits for the dependency, then runs next(dependency) and completes as that operation does.
// With failWithDependency a failed dependency fails the chain and next never runs.
class ChainOperation final : public AsyncOperationBase {
public:
    using Next = std::function<AsyncOperationHandle<>(const AsyncOperationHandle<>&)>;
    ChainOperation(AsyncOperationHandle<> dependency, Next next, bool failWithDependency)
        : m_Dependency(std::move(dependency)), m_Next(std::move(next)), m_FailWithDependency(failWithDependency) {}
    float PercentComplete() const override;
    std::string DebugName() const override { return "ChainOperation"; }

protected:
    void Execute() override;
    bool InvokeWaitForCompletion() override;
    void Destroy() override;

private:
    void OnDependencyDone();
    AsyncOperationHandle<> m_Dependency;
    AsyncOperationHandle<> m_Wrapped;
    Next m_Next;
    bool m_FailWithDependency;
};

// Completes at once with a fixed outcome (still delivered to handlers later in the frame).
class CompletedOperation final : public AsyncOperationBase {
public:
    CompletedOperation(std::any result, bool success, std::exception_ptr error)
        : m_ResultValue(std::move(result)), m_Success(success), m_Error(std::move(error)) {}
    std::string DebugName() const override { return "CompletedOperation"; }

protected:
    void Execute() override { Complete(std::move(m_ResultValue), m_Success, m_Error); }

private:
    std::any m_ResultValue;
    bool m_Success;
    std::exception_ptr m_Error;
};

// Public access to one synchronous step of another operation (used by composite waits).
bool StepOperation(AsyncOperationBase& op);

}  // namespace engine::content
