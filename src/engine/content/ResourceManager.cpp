/*
 * Turns locations into running operations and drives them once per frame. A provide request reuses
 * a live operation with the same cache key, or else requests the dependencies as a group and
 * starts a ProviderOperation that waits for them. The cache holds weak pointers, so it does not
 * keep operations alive; ProviderOperation::Destroy takes its entry out through RemoveFromCache.
 * Update delivers the deferred actions before it ticks the receivers.
 */
#include "engine/content/ResourceManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"

namespace engine::content {

ResourceManager::ExceptionHandlerFunc ResourceManager::ExceptionHandler;

void ResourceManager::ReportFailure(const AsyncOperationHandle<>& handle, const std::exception_ptr& error) {
    // A handler that is set replaces the log line; it does not add to it.
    if (ExceptionHandler) {
        Guarded([&] { ExceptionHandler(handle, error); });
        return;
    }
    Debug::LogFormat(LogType::Exception, "{0}: {1}", handle.DebugName(), ExceptionMessage(error));
}

ResourceManager::ResourceManager() {
    m_Player = Player::Current();
    // With no current player no step is added, and Update then runs only when someone calls it.
    if (m_Player)
        m_StepId = m_Player->AddStep(PlayerPhase::EarlyUpdate, "content.ResourceManager",
                                     [this] { Update(Time::unscaledDeltaTime()); });
}

ResourceManager::~ResourceManager() {
    // The step captures this, so it has to go with the manager. The stored pointer is used only
    // while that player is still the current one.
    if (m_Player && Player::Current() == m_Player) m_Player->RemoveStep(m_StepId);
}

std::string ResourceManager::TransformInternalId(const IResourceLocation& location) const {
    if (!InternalIdTransform) return location.InternalId();
    try {
        return InternalIdTransform(location);
    } catch (const std::exception& e) {
        // A transform that throws a std::exception does not fail the load; the untransformed id is
        // used instead.
        Debug::LogFormat(LogType::Error, "Internal id transform failed for {0}: {1}", location.InternalId(), e.what());
        return location.InternalId();
    }
}

void ResourceManager::AddProvider(std::shared_ptr<IResourceProvider> provider) {
    if (provider) m_Providers.push_back(std::move(provider));
}

IResourceProvider* ResourceManager::FindProvider(const std::string& providerId) const {
    for (const auto& p : m_Providers)
        if (p->ProviderId() == providerId) return p.get();
    return nullptr;
}

// Several providers may share an id; the first one added that also accepts the type and location
// wins. A null result is not an error here: ProviderOperation::RunProvider turns it into a failed
// request.
IResourceProvider* ResourceManager::GetResourceProvider(const ResourceType& type, const IResourceLocation& location) const {
    for (const auto& p : m_Providers)
        if (p->ProviderId() == location.ProviderId() && p->CanProvide(type, location)) return p.get();
    return nullptr;
}

AsyncOperationHandle<> ResourceManager::ProvideResource(const ResourceLocationPtr& location, const ResourceType& type) {
    if (!location) return CreateFailedOperation(std::any(ContentObjectPtr{}), "Null location");
    // The transformed id is part of the key, so a load made under a different transform result is
    // not shared. With provider "P", id "a.txt", kind "text", no transform and a requested list of
    // "T", the key is "P|a.txt|text|a.txt|T[]".
    std::string key = location->CacheKey() + "|" + TransformInternalId(*location) + "|" + type.name + (type.isList ? "[]" : "");
    if (auto it = m_Cache.find(key); it != m_Cache.end()) {
        // An operation can still be locked after its last reference was released, while something
        // else holds the pointer. It must not be handed out again, so a count of 0 leads to a new
        // operation.
        if (auto op = it->second.lock(); op && op->ReferenceCount() > 0) {
            op->Acquire();
            return AsyncOperationHandle<>(op);
        }
    }
    AsyncOperationHandle<> deps;
    if (location->HasDependencies()) deps = ProvideResourceGroup(location->Dependencies(), ResourceType::Any(), false);
    auto op = std::make_shared<ProviderOperation>(GetResourceProvider(type, *location), location, type, deps, false);
    // Destroy needs the key to find the cache entry. Storing the operation also replaces an
    // expired or unreferenced entry under the same key.
    op->cacheKey = key;
    m_Cache[key] = op;
    return StartOperation(op);
}

AsyncOperationHandle<> ResourceManager::ProvideResourceAfter(IResourceProvider* provider, const ResourceLocationPtr& location,
                                                             const ResourceType& type, AsyncOperationHandle<> dependencies,
                                                             bool allowDependencyFailures) {
    // A provider passed in wins over the location's own. No cacheKey is set on this operation, so
    // it never enters the cache and Destroy skips the removal.
    if (!provider && location) provider = GetResourceProvider(type, *location);
    auto op = std::make_shared<ProviderOperation>(provider, location, type, std::move(dependencies), allowDependencyFailures);
    return StartOperation(op);
}

AsyncOperationHandle<> ResourceManager::ProvideResourceGroup(const std::vector<ResourceLocationPtr>& locations,
                                                             const ResourceType& type, bool allowFailures) {
    HandleList members;
    members.reserve(locations.size());
    // Members keep the order of locations, which ProviderOperation::DependencyResults relies on to
    // match results to dependencies.
    for (const auto& location : locations) members.push_back(ProvideResource(location, type));
    return CreateGroupOperation(std::move(members), allowFailures);
}

AsyncOperationHandle<> ResourceManager::StartOperation(std::shared_ptr<AsyncOperationBase> op) {
    AsyncOperationHandle<> handle(op);
    op->Start(this);
    return handle;
}

AsyncOperationHandle<> ResourceManager::CreateGroupOperation(HandleList members, bool allowFailures) {
    return StartOperation(std::make_shared<GroupOperation>(std::move(members), allowFailures));
}

AsyncOperationHandle<> ResourceManager::CreateChainOperation(AsyncOperationHandle<> dependency, ChainOperation::Next next,
                                                             bool failWithDependency) {
    return StartOperation(std::make_shared<ChainOperation>(std::move(dependency), std::move(next), failWithDependency));
}

AsyncOperationHandle<> ResourceManager::CreateCompletedOperation(std::any result, bool success, std::exception_ptr error) {
    return StartOperation(std::make_shared<CompletedOperation>(std::move(result), success, std::move(error)));
}

AsyncOperationHandle<> ResourceManager::CreateFailedOperation(std::any result, const std::string& error) {
    return CreateCompletedOperation(std::move(result), false, MakeOperationException(error.empty() ? "Operation failed" : error));
}

void ResourceManager::AddUpdateReceiver(IUpdateReceiver* receiver) {
    // A receiver added twice is still ticked once per frame. The list does not own receivers, so
    // each must be removed before it is destroyed.
    if (receiver && !HasUpdateReceiver(receiver)) m_UpdateReceivers.push_back(receiver);
}

void ResourceManager::RemoveUpdateReceiver(IUpdateReceiver* receiver) { std::erase(m_UpdateReceivers, receiver); }

bool ResourceManager::HasUpdateReceiver(const IUpdateReceiver* receiver) const {
    return std::find(m_UpdateReceivers.begin(), m_UpdateReceivers.end(), receiver) != m_UpdateReceivers.end();
}

void ResourceManager::Defer(std::function<void()> action) { m_Deferred.push_back(std::move(action)); }

void ResourceManager::DeliverDeferred() {
    // Actions deferred while these run wait for the next update.
    auto deferred = std::move(m_Deferred);
    // A moved-from vector is valid but its contents are unspecified; clearing makes sure no action
    // runs twice.
    m_Deferred.clear();
    for (auto& action : deferred) Guarded(action);
}

void ResourceManager::Update(float unscaledDeltaTime) {
    DeliverDeferred();
    // Receivers may add or remove receivers while they are ticked, so the loop walks a copy. The
    // check against the live list skips one removed earlier in the same frame, whose pointer may
    // no longer be valid; one added now is first ticked on the next update.
    auto receivers = m_UpdateReceivers;
    for (IUpdateReceiver* r : receivers)
        if (HasUpdateReceiver(r)) Guarded([&] { r->Update(unscaledDeltaTime); });
}

void ResourceManager::RemoveFromCache(const std::string& key, const AsyncOperationBase* op) {
    auto it = m_Cache.find(key);
    if (it == m_Cache.end()) return;
    auto live = it->second.lock();
    // A newer operation may have taken over the key since op was cached. Its entry must stay, so
    // only an expired entry or the one for op itself is erased.
    if (!live || live.get() == op) m_Cache.erase(it);
}

}  // namespace engine::content
