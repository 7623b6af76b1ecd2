#pragma once
// Providers load one kind of resource for a location. The resource manager picks the
// provider by the location's provider id (a provider's id is its class's full name) and
// hands it a ProvideHandle, through which the provider reads the location, the results of
// its dependencies, and completes the request.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AsyncOperation.h"
#include "engine/content/ResourceLocation.h"

namespace engine::content {

class ProviderOperation;
class IResourceProvider;

class ProvideHandle {
public:
    ProvideHandle() = default;
    explicit ProvideHandle(std::shared_ptr<ProviderOperation> op) : m_Op(std::move(op)) {}

    bool IsValid() const;
    const ResourceLocationPtr& Location() const;
    ResourceManager& GetResourceManager() const;
    const ResourceType& Type() const;
    // The dependency results in the location's order; null where a dependency failed.
    std::vector<ContentObjectPtr> GetDependencies() const;

    // Completes the request once; later calls do nothing.
    void Complete(ContentObjectPtr result, bool success, std::exception_ptr error = nullptr) const;
    void Complete(ContentObjectPtr result, bool success, const std::string& error) const;
    void Complete(ContentObjectPtr result, bool success, const char* error) const { Complete(std::move(result), success, std::string(error)); }
    bool IsDone() const;

    void SetProgressCallback(std::function<float()> callback) const;
    void SetDownloadProgressCallback(std::function<DownloadStatus()> callback) const;
    // Asked repeatedly while a caller waits on the main thread; true once the request is done.
    void SetWaitForCompletionCallback(std::function<bool()> callback) const;
    // Keeps the provider's working object alive until the request is released; a release
    // before completion hands it to the provider's Release so it can stop.
    void SetInFlight(ContentObjectPtr object) const;

    const std::shared_ptr<ProviderOperation>& InternalOp() const { return m_Op; }

private:
    std::shared_ptr<ProviderOperation> m_Op;
};

class IResourceProvider {
public:
    virtual ~IResourceProvider() = default;
    virtual const std::string& ProviderId() const = 0;
    virtual void Provide(ProvideHandle handle) = 0;
    // The resource of location is no longer used.
    virtual void Release(const ResourceLocationPtr& location, const ContentObjectPtr& asset) = 0;
    virtual bool CanProvide(const ResourceType& /*type*/, const IResourceLocation& /*location*/) const { return true; }
};

class ResourceProviderBase : public IResourceProvider {
public:
    explicit ResourceProviderBase(std::string providerId) : m_ProviderId(std::move(providerId)) {}
    const std::string& ProviderId() const override { return m_ProviderId; }
    void Release(const ResourceLocationPtr&, const ContentObjectPtr&) override {}

private:
    std::string m_ProviderId;
};

// One provide request. Dependencies load first (as a group), then the provider runs.
class ProviderOperation final : public AsyncOperationBase {
public:
    ProviderOperation(IResourceProvider* provider, ResourceLocationPtr location, ResourceType type,
                      AsyncOperationHandle<> dependencies, bool allowDependencyFailures);

    const ResourceLocationPtr& location() const { return m_Location; }
    const ResourceType& type() const { return m_Type; }
    IResourceProvider* provider() const { return m_Provider; }
    std::vector<ContentObjectPtr> DependencyResults() const;
    std::string DebugName() const override;
    float PercentComplete() const override;
    DownloadStatus GetDownloadStatus() const override;

    std::function<float()> progressCallback;
    std::function<DownloadStatus()> downloadCallback;
    std::function<bool()> waitCallback;
    std::string cacheKey;
    ContentObjectPtr inFlight;

protected:
    void Execute() override;
    bool InvokeWaitForCompletion() override;
    void Destroy() override;

private:
    void RunProvider();

    IResourceProvider* m_Provider;
    ResourceLocationPtr m_Location;
    ResourceType m_Type;
    AsyncOperationHandle<> m_Dependencies;
    bool m_AllowDependencyFailures;
    bool m_ProviderCalled = false;
};

}  // namespace engine::content
