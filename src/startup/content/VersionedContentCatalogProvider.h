#pragma once
// Loads content catalogs as VersionedContentCatalogData, choosing from the catalog's two hash
// dependencies (remote first, cache second) between the cached copy, the remote catalog
// (then cached: JSON first, hash last, each through a temporary file) and the application's
// copy; one retry after a failure.
#include <map>
#include <memory>
#include <string>

#include "engine/content/ContentCatalogProvider.h"
#include "engine/content/ResourceManager.h"
#include "startup/content/VersionedContentCatalogData.h"

namespace engine::content {
class Bundle;
class WebRequestQueueOperation;
}  // namespace engine::content

namespace Corvane::Addressable {

class VersionedContentCatalogProvider : public engine::content::ContentCatalogProvider {
public:
    static constexpr const char* kProviderId = "Corvane.Addressable.VersionedContentCatalogProvider";
    explicit VersionedContentCatalogProvider(engine::content::ResourceManager& rm)
        : ContentCatalogProvider(kProviderId), m_AARM(&rm) {}

    void Provide(engine::content::ProvideHandle handle) override;
    void Release(const engine::content::ResourceLocationPtr& location, const engine::content::ContentObjectPtr& asset) override;

    // Loads a catalog kept as the first text asset of a bundle.
    class VersionedBundledCatalog : public std::enable_shared_from_this<VersionedBundledCatalog> {
    public:
        // Throws std::invalid_argument for a null or empty path or one not ending in ".bundle".
        VersionedBundledCatalog(std::string bundlePath, int webRequestTimeout);
        ~VersionedBundledCatalog();
        void LoadCatalogFromBundleAsync();
        bool WaitForCompletion();
        void Unload();
        bool OpInProgress() const { return m_OpInProgress; }
        bool OpIsSuccess() const { return !m_OpInProgress && m_CatalogData != nullptr; }
        // Raised with the catalog, or with null when the bundle gave none (the load ends then).
        std::function<void(std::shared_ptr<VersionedContentCatalogData>)> OnLoaded;

    private:
        void OnBundle(std::shared_ptr<const engine::content::Bundle> bundle);
        std::string m_BundlePath;
        bool m_OpInProgress = false;
        std::shared_ptr<const engine::content::Bundle> m_CatalogAssetBundle;
        std::shared_ptr<VersionedContentCatalogData> m_CatalogData;
        std::shared_ptr<engine::content::WebRequestQueueOperation> m_WebRequestQueueOperation;
        int m_WebRequestTimeout = 0;
    };

    class VersionedInternalOp : public std::enable_shared_from_this<VersionedInternalOp> {
    public:
        void Start(engine::content::ProvideHandle handle, bool disableCatalogUpdateOnStart, bool isLocalCatalogInBundle);
        std::string DetermineIdToLoad(const engine::content::IResourceLocation& location,
                                      const std::vector<engine::content::ContentObjectPtr>& dependencies,
                                      bool disableCatalogUpdateOnStart);
        bool CanLoadCatalogFromBundle(const std::string& id, const engine::content::IResourceLocation& location) const;
        void LoadCatalog(const std::string& id, bool fromBundle);
        void OnCatalogLoaded(std::shared_ptr<VersionedContentCatalogData> data);
        bool WaitForCompletionCallback();
        void Release();

        const std::string& LocalHashValue() const { return m_LocalHashValue; }
        bool Retried() const { return m_Retried; }

    private:
        std::string Transformed(const engine::content::IResourceLocation& location) const;
        void Fail(const std::string& message, std::exception_ptr inner = nullptr);

        std::string m_LocalDataPath;
        std::string m_RemoteHashValue;
        std::string m_LocalHashValue;
        std::string m_LoadingId;
        engine::content::ProvideHandle m_ProviderInterface;
        std::shared_ptr<VersionedContentCatalogData> m_ContentCatalogData;
        engine::content::AsyncOperationHandle<> m_ContentCatalogDataLoadOp;
        std::shared_ptr<VersionedBundledCatalog> m_BundledCatalog;
        bool m_Retried = false;
        bool m_DisableCatalogUpdateOnStart = false;
        bool m_IsLocalCatalogInBundle = false;
    };

    std::size_t LoadOpCount() const { return m_LocationToVersionedCatalogLoadOpMap.size(); }

private:
    std::map<const engine::content::IResourceLocation*, std::shared_ptr<VersionedInternalOp>> m_LocationToVersionedCatalogLoadOpMap;
    engine::content::ResourceManager* m_AARM;
};

}  // namespace Corvane::Addressable
