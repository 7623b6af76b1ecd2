/*
 * Carries one provide request from waiting on its dependencies to its release. ProvideHandle
 * forwards to a shared ProviderOperation, so copies of a handle act on the same request. Execute
 * waits for the dependency group, RunProvider calls the provider at most once, and the provider
 * completes the request through the handle, during Provide or later. Destroy gives the result back
 * to the provider before it lets go of the dependencies.
 */
#include "engine/content/ResourceProvider.h"

#include "engine/content/ResourceManager.h"

namespace engine::content {

// The other handle methods use the operation without checking it, so a default-constructed handle
// may only be asked this.
bool ProvideHandle::IsValid() const { return m_Op != nullptr; }
const ResourceLocationPtr& ProvideHandle::Location() const { return m_Op->location(); }
ResourceManager& ProvideHandle::GetResourceManager() const { return *m_Op->resourceManager(); }
const ResourceType& ProvideHandle::Type() const { return m_Op->type(); }
std::vector<ContentObjectPtr> ProvideHandle::GetDependencies() const { return m_Op->DependencyResults(); }
bool ProvideHandle::IsDone() const { return m_Op->IsDone(); }

void ProvideHandle::Complete(ContentObjectPtr result, bool success, std::exception_ptr error) const {
    m_Op->Complete(std::any(std::move(result)), success, std::move(error));
}
void ProvideHandle::Complete(ContentObjectPtr result, bool success, const std::string& error) const {
    m_Op->Complete(std::any(std::move(result)), success, error);
}
void ProvideHandle::SetProgressCallback(std::function<float()> callback) const { m_Op->progressCallback = std::move(callback); }
void ProvideHandle::SetDownloadProgressCallback(std::function<DownloadStatus()> callback) const {
    m_Op->downloadCallback = std::move(callback);
}
void ProvideHandle::SetWaitForCompletionCallback(std::function<bool()> callback) const {
    m_Op->waitCallback = std::move(callback);
}

void ProvideHandle::SetInFlight(ContentObjectPtr object) const { m_Op->inFlight = std::move(object); }

ProviderOperation::ProviderOperation(IResourceProvider* provider, ResourceLocationPtr location, ResourceType type,
                                     AsyncOperationHandle<> dependencies, bool allowDependencyFailures)
    : m_Provider(provider), m_Location(std::move(location)), m_Type(std::move(type)), m_Dependencies(std::move(dependencies)),
      m_AllowDependencyFailures(allowDependencyFailures) {}

std::string ProviderOperation::DebugName() const {
    return "Resource<" + (m_Type.name.empty() ? std::string("Object") : m_Type.name) + ">(" +
           (m_Location ? m_Location->InternalId() : std::string()) + ")";
}

std::vector<ContentObjectPtr> ProviderOperation::DependencyResults() const {
    std::vector<ContentObjectPtr> out;
    if (!m_Dependencies.IsValid()) return out;
    // The group's result is its list of member handles. The pointer form of any_cast gives null
    // instead of throwing when the group holds no such list, and the caller then gets an empty
    // vector.
    const auto* members = std::any_cast<HandleList>(&m_Dependencies.InternalOp()->Result());
    if (!members) return out;
    for (const auto& h : *members) {
        ContentObjectPtr value;
        if (h.Status() == AsyncOperationStatus::Succeeded)
            if (const auto* p = std::any_cast<ContentObjectPtr>(&h.InternalOp()->Result())) value = *p;
        // A failed member still takes its place as null, so indexes keep matching: with the second
        // of three failed, the result is first, null, third.
        out.push_back(std::move(value));
    }
    return out;
}

float ProviderOperation::PercentComplete() const {
    if (IsDone()) return 1.0f;
    float own = progressCallback ? progressCallback() : 0.0f;
    if (!m_Dependencies.IsValid()) return own;
    // The whole dependency group counts for one half and the provider's own work for the other:
    // dependencies at 1.0 and own progress at 0.5 give 0.75.
    return (m_Dependencies.PercentComplete() + own) / 2.0f;
}

DownloadStatus ProviderOperation::GetDownloadStatus() const {
    DownloadStatus status = downloadCallback ? downloadCallback() : DownloadStatus{0, 0, IsDone()};
    if (m_Dependencies.IsValid()) {
        DownloadStatus deps = m_Dependencies.GetDownloadStatus();
        status.TotalBytes += deps.TotalBytes;
        status.DownloadedBytes += deps.DownloadedBytes;
    }
    // Byte counts are summed, so 30 of 100 here plus 50 of 50 in dependencies reports 80 of 150.
    // The done flag follows this operation alone and overrides what the callback returned.
    status.IsDone = IsDone();
    return status;
}

void ProviderOperation::Execute() {
    if (!m_Dependencies.IsValid()) {
        RunProvider();
        return;
    }
    // The callback holds a shared pointer, so the operation still exists when the group completes.
    auto self = std::static_pointer_cast<ProviderOperation>(shared_from_this());
    m_Dependencies.InternalOp()->OnCompletedInternal([self](AsyncOperationBase&) { self->RunProvider(); });
}

void ProviderOperation::RunProvider() {
    // Both the dependency callback and a blocking wait can get here. The flag is set before
    // Provide is called, so a nested call cannot start the provider a second time.
    if (m_ProviderCalled || IsDone()) return;
    m_ProviderCalled = true;
    // When dependency failures are allowed the provider runs anyway and sees null for each failed
    // dependency.
    if (m_Dependencies.IsValid() && m_Dependencies.Status() == AsyncOperationStatus::Failed && !m_AllowDependencyFailures) {
        Complete(std::any(ContentObjectPtr{}), false,
                 MakeOperationException("Dependency Exception", m_Dependencies.OperationException()));
        return;
    }
    if (!m_Provider) {
        Complete(std::any(ContentObjectPtr{}), false,
                 MakeOperationException("No provider found for location " + (m_Location ? m_Location->InternalId() : "")));
        return;
    }
    try {
        m_Provider->Provide(ProvideHandle(std::static_pointer_cast<ProviderOperation>(shared_from_this())));
    } catch (...) {
        // An exception thrown out of Provide becomes the error of a failed request instead of
        // reaching whoever started it.
        Complete(std::any(ContentObjectPtr{}), false, std::current_exception());
    }
}

bool ProviderOperation::InvokeWaitForCompletion() {
    if (IsDone()) return true;
    if (m_Dependencies.IsValid() && !m_Dependencies.IsDone()) {
        // Dependencies are stepped first; false tells the caller that the request is not done yet.
        StepOperation(*m_Dependencies.InternalOp());
        if (!m_Dependencies.IsDone()) return false;
    }
    // The dependencies may be done before their callback has reached this operation, so the
    // provider is started directly. It has to run before waitCallback is looked at, since the
    // provider sets that callback through its handle.
    if (!m_ProviderCalled) RunProvider();
    if (waitCallback && !IsDone()) waitCallback();
    return IsDone();
}

void ProviderOperation::Destroy() {
    // The entry goes first, so a request for the same location made during Release starts a new
    // operation instead of finding this one.
    if (resourceManager() && !cacheKey.empty()) resourceManager()->RemoveFromCache(cacheKey, this);
    if (m_Provider && m_ProviderCalled) {
        ContentObjectPtr value;
        if (const auto* p = std::any_cast<ContentObjectPtr>(&Result())) value = *p;
        // Only an unfinished request passes its working object to Release; one that completed
        // without a result passes null.
        if (!value && !IsDone()) value = inFlight;
        m_Provider->Release(m_Location, value);
    }
    // These members may capture a ProvideHandle, which owns this operation; clearing them breaks
    // such a cycle.
    inFlight.reset();
    progressCallback = nullptr;
    downloadCallback = nullptr;
    waitCallback = nullptr;
    // Released last, so the dependencies are still held while the provider releases what was built
    // on them.
    m_Dependencies.Release();
}

}  // namespace engine::content
