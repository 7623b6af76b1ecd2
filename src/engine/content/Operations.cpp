/*
 * Implements the waiting logic of the group and the chain. Both subscribe to the operations they
 * depend on and capture a shared pointer to themselves, which keeps them alive until those
 * callbacks have run. Completion checks can be reached more than once, so each starts by testing
 * whether the work is already done.
 */
#include "engine/content/Operations.h"

#include "engine/content/ResourceManager.h"

namespace engine::content {

void GroupOperation::Execute() {
    if (m_Members.empty()) {
        Complete(std::any(m_Members), true, nullptr);
        return;
    }
    auto self = std::static_pointer_cast<GroupOperation>(shared_from_this());
    for (const auto& member : m_Members) {
        if (!member.IsValid()) continue;
        member.InternalOp()->OnCompletedInternal([self](AsyncOperationBase&) { self->CheckDone(); });
    }
    // Needed for members that are invalid or already finished; if no member is valid, no callback
    // would come to complete the group.
    CheckDone();
}

void GroupOperation::CheckDone() {
    if (IsDone()) return;
    std::exception_ptr firstError;
    for (const auto& member : m_Members) {
        if (!member.IsValid()) {
            if (!firstError) firstError = MakeOperationException("A member of the group was released.");
            continue;
        }
        // One pending member postpones the outcome even if another has failed. With members
        // succeeded, failed, pending, nothing happens until the third ends; then the group fails
        // with the second's error. The error kept is the first in list order, not in time.
        if (!member.IsDone()) return;
        if (member.Status() == AsyncOperationStatus::Failed && !firstError) firstError = member.OperationException();
    }
    if (firstError && !m_AllowFailures) {
        Complete(std::any(m_Members), false,
                 MakeOperationException("GroupOperation failed because one of its dependencies failed", firstError));
        return;
    }
    // Reached with failures too when they are allowed, so users of the list have to check each
    // member's status.
    Complete(std::any(m_Members), true, nullptr);
}

float GroupOperation::PercentComplete() const {
    if (IsDone() || m_Members.empty()) return 1.0f;
    float sum = 0;
    // Each member weighs the same: one done, one at 0.5 and one at 0 give 0.5.
    for (const auto& member : m_Members) sum += member.IsDone() ? 1.0f : member.PercentComplete();
    return sum / static_cast<float>(m_Members.size());
}

DownloadStatus GroupOperation::GetDownloadStatus() const {
    DownloadStatus total;
    for (const auto& member : m_Members) {
        DownloadStatus s = member.GetDownloadStatus();
        total.TotalBytes += s.TotalBytes;
        total.DownloadedBytes += s.DownloadedBytes;
    }
    total.IsDone = IsDone();
    return total;
}

bool GroupOperation::InvokeWaitForCompletion() {
    for (const auto& member : m_Members)
        if (member.IsValid() && !member.IsDone()) StepOperation(*member.InternalOp());
    // Checks directly after stepping, so the result does not depend on when the members' callbacks
    // are delivered.
    CheckDone();
    return IsDone();
}

void GroupOperation::Destroy() {
    for (const auto& member : m_Members) member.Release();
}

void ChainOperation::Execute() {
    if (!m_Dependency.IsValid()) {
        Complete(std::any{}, false, MakeOperationException("ChainOperation started with an invalid dependency"));
        return;
    }
    auto self = std::static_pointer_cast<ChainOperation>(shared_from_this());
    m_Dependency.InternalOp()->OnCompletedInternal([self](AsyncOperationBase&) { self->OnDependencyDone(); });
}

void ChainOperation::OnDependencyDone() {
    // A valid m_Wrapped means the next step was already started, so m_Next is not run again.
    if (IsDone() || m_Wrapped.IsValid()) return;
    if (m_FailWithDependency && m_Dependency.Status() == AsyncOperationStatus::Failed) {
        Complete(std::any{}, false, m_Dependency.OperationException());
        return;
    }
    // Without m_FailWithDependency a failed dependency also gets here, and m_Next receives it and
    // decides what follows.
    m_Wrapped = m_Next(m_Dependency);
    if (!m_Wrapped.IsValid()) {
        Complete(std::any{}, false, MakeOperationException("ChainOperation: the next step gave no operation"));
        return;
    }
    auto self = std::static_pointer_cast<ChainOperation>(shared_from_this());
    m_Wrapped.InternalOp()->OnCompletedInternal([self](AsyncOperationBase& wrapped) {
        bool ok = wrapped.Status() == AsyncOperationStatus::Succeeded;
        self->Complete(wrapped.Result(), ok, wrapped.OperationException());
    });
}

float ChainOperation::PercentComplete() const {
    if (IsDone()) return 1.0f;
    float first = m_Dependency.IsDone() ? 1.0f : m_Dependency.PercentComplete();
    float second = m_Wrapped.IsValid() ? m_Wrapped.PercentComplete() : 0.0f;
    // Each stage counts for half: a dependency at 0.4 gives 0.2, and a finished one with the
    // second operation at 0.5 gives 0.75.
    return (first + second) / 2.0f;
}

bool ChainOperation::InvokeWaitForCompletion() {
    if (m_Dependency.IsValid() && !m_Dependency.IsDone()) StepOperation(*m_Dependency.InternalOp());
    // m_Wrapped is tested after the dependency's step, so if that step already started the second
    // operation, it advances in the same call.
    if (m_Wrapped.IsValid() && !m_Wrapped.IsDone()) StepOperation(*m_Wrapped.InternalOp());
    return IsDone();
}

void ChainOperation::Destroy() {
    m_Dependency.Release();
    m_Wrapped.Release();
}

}  // namespace engine::content
