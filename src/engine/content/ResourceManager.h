#pragma once
// The resource manager: providers by id, the id transform applied to every location, shared
// provide operations with reference counts (dependencies load first), composite operations,
// and the per-frame update that delivers deferred completions and ticks update receivers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/AsyncOperation.h"
#include "engine/content/Operations.h"
#include "engine/content/ResourceLocation.h"
#include "engine/content/ResourceProvider.h"

namespace engine {
class Player;
namespace web {
class WebRequest;
}
}  // namespace engine

namespace engine::content {

// Ticked once per frame (with the unscaled frame time) while registered.
class IUpdateReceiver {
public:
    virtual ~IUpdateReceiver() = default;
    virtual void Update(float unscaledDeltaTime) = 0;
};

class ResourceManager {
public:
    using InternalIdTransformFunc = std::function<std::string(const IResourceLocation&)>;
    using ExceptionHandlerFunc = std::function<void(const AsyncOperationHandle<>&, const std::exception_ptr&)>;
    using WebRequestOverrideFunc = std::function<void(web::WebRequest&)>;

    // Joins the current player's frame loop (early update) when there is one.
    ResourceManager();
    ~ResourceManager();
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    // Failed operations are reported here; the default logs the exception.
    static ExceptionHandlerFunc ExceptionHandler;
    static void ReportFailure(const AsyncOperationHandle<>& handle, const std::exception_ptr& error);

    InternalIdTransformFunc InternalIdTransform;
    WebRequestOverrideFunc WebRequestOverride;
    // The most bytes a bundle download may write when its catalog lists no size.
    static constexpr std::int64_t kDefaultMaxUnlistedDownloadBytes = 4LL * 1024 * 1024 * 1024;
    std::int64_t MaxUnlistedDownloadBytes = kDefaultMaxUnlistedDownloadBytes;
    std::string TransformInternalId(const IResourceLocation& location) const;

    const std::vector<std::shared_ptr<IResourceProvider>>& ResourceProviders() const { return m_Providers; }
    void AddProvider(std::shared_ptr<IResourceProvider> provider);
    IResourceProvider* FindProvider(const std::string& providerId) const;
    template <typename T>
    T* FindProvider() const {
        for (const auto& p : m_Providers)
            if (auto* t = dynamic_cast<T*>(p.get())) return t;
        return nullptr;
    }
    IResourceProvider* GetResourceProvider(const ResourceType& type, const IResourceLocation& location) const;

    // Shared per location and type: a second request of a live one takes another reference.
    AsyncOperationHandle<> ProvideResource(const ResourceLocationPtr& location, const ResourceType& type);
    template <typename T>
    AsyncOperationHandle<T> ProvideResource(const ResourceLocationPtr& location) {
        return ProvideResource(location, ResourceType::Of<typename detail::IsSharedPtr<T>::element>()).template Convert<T>();
    }
    // Not shared: the provider of `provider` (or the location's) runs after `dependencies`.
    AsyncOperationHandle<> ProvideResourceAfter(IResourceProvider* provider, const ResourceLocationPtr& location,
                                                const ResourceType& type, AsyncOperationHandle<> dependencies,
                                                bool allowDependencyFailures);
    // All locations in one group (each shared as above).
    AsyncOperationHandle<> ProvideResourceGroup(const std::vector<ResourceLocationPtr>& locations, const ResourceType& type,
                                                bool allowFailures);

    AsyncOperationHandle<> StartOperation(std::shared_ptr<AsyncOperationBase> op);
    AsyncOperationHandle<> CreateGroupOperation(HandleList members, bool allowFailures);
    AsyncOperationHandle<> CreateChainOperation(AsyncOperationHandle<> dependency, ChainOperation::Next next,
                                                bool failWithDependency = true);
    AsyncOperationHandle<> CreateCompletedOperation(std::any result, bool success, std::exception_ptr error = nullptr);
    // A failed operation with that message.
    AsyncOperationHandle<> CreateFailedOperation(std::any result, const std::string& error);

    void AddUpdateReceiver(IUpdateReceiver* receiver);
    void RemoveUpdateReceiver(IUpdateReceiver* receiver);
    bool HasUpdateReceiver(const IUpdateReceiver* receiver) const;

    // One frame: deferred completions, then update receivers.
    void Update(float unscaledDeltaTime);
    // Runs at the next update (completion handlers of operations already done).
    void Defer(std::function<void()> action);
    // Only the deferred completions (a blocking wait drives these, not the per-frame receivers).
    void DeliverDeferred();

    std::size_t CachedOperationCount() const { return m_Cache.size(); }
    void RemoveFromCache(const std::string& key, const AsyncOperationBase* op);

private:
    std::vector<std::shared_ptr<IResourceProvider>> m_Providers;
    std::unordered_map<std::string, std::weak_ptr<ProviderOperation>> m_Cache;
    std::vector<IUpdateReceiver*> m_UpdateReceivers;
    std::vector<std::function<void()>> m_Deferred;
    Player* m_Player = nullptr;
    int m_StepId = 0;
};

}  // namespace engine::content
