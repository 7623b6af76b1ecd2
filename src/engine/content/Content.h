#pragma once
// The content system's entry points: initialisation from content/settings.json, locators,
// asset loads by address or label, download sizes and dependency downloads, instances of
// object templates, and releases. Everything runs on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/AsyncOperation.h"
#include "engine/content/ContentCatalogData.h"
#include "engine/content/InstanceProvider.h"
#include "engine/content/ResourceLocator.h"
#include "engine/content/ResourceManager.h"
#include "engine/content/RuntimeSettings.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::content {

class Content {
public:
    // How the system's own layer extends initialisation and catalog loading.
    struct Hooks {
        // After the built-in providers, before any catalog loads.
        std::function<void(ResourceManager&, const RuntimeSettings&)> registerProviders;
        // The provider that loads every catalog (null: the one the catalog location names).
        std::function<IResourceProvider*(ResourceManager&)> catalogProvider;
        // The catalog class catalogs load as (default: ContentCatalogData).
        ResourceType catalogType;
        // A catalog's data loaded, before its locator is made.
        std::function<void(ContentCatalogData&)> onCatalogDataLoaded;
    };
    static void SetHooks(Hooks hooks);

    static ResourceManager& GetResourceManager();

    // Reads Application::contentPath()/settings.json and loads its catalogs.
    static AsyncOperationHandle<> InitializeAsync(bool autoReleaseHandle = false);
    static AsyncOperationHandle<> InitializeAsync(const RuntimeSettings& settings, bool autoReleaseHandle = false);
    static bool IsInitialized() { return s_Initialized; }
    // Moves on at every shutdown: a handle taken in an earlier epoch belongs to a manager
    // that is gone and must not be released.
    static std::uint64_t Epoch() { return s_Epoch; }
    static const RuntimeSettings& Settings();

    // Loads a catalog and adds its locator; the result is the catalog data.
    static AsyncOperationHandle<> LoadContentCatalogAsync(const ResourceLocationPtr& catalogLocation, bool autoReleaseHandle = false);
    static AsyncOperationHandle<> LoadContentCatalogAsync(const std::string& catalogPath, bool autoReleaseHandle = false);

    static const std::vector<std::shared_ptr<IResourceLocator>>& ResourceLocators();
    static void AddResourceLocator(std::shared_ptr<IResourceLocator> locator);
    static void RemoveResourceLocator(const IResourceLocator* locator);
    static void ClearResourceLocators();
    static std::shared_ptr<IResourceLocator> GetLocator(const std::string& locatorId);
    // Every locator in order; "name[sub]" keys fall back to the locations of name.
    static bool Locate(const std::string& key, const std::string& type, std::vector<ResourceLocationPtr>& out);

    template <typename T>
    static AsyncOperationHandle<std::shared_ptr<T>> LoadAssetAsync(const std::string& key) {
        return LoadAsset(key, ResourceType::Of<T>()).template Convert<std::shared_ptr<T>>();
    }
    template <typename T>
    static AsyncOperationHandle<std::shared_ptr<T>> LoadAssetAsync(const ResourceLocationPtr& location) {
        return GetResourceManager().ProvideResource(location, ResourceType::Of<T>()).template Convert<std::shared_ptr<T>>();
    }
    // Every asset of class T under the key (a label or an address).
    template <typename T>
    static AsyncOperationHandle<std::vector<std::shared_ptr<T>>> LoadAssetsAsync(const std::string& key) {
        return LoadAssets(key, ResourceType::Of<T>()).template Convert<std::vector<std::shared_ptr<T>>>();
    }
    static AsyncOperationHandle<> LoadAsset(const std::string& key, const ResourceType& type);
    static AsyncOperationHandle<> LoadAssets(const std::string& key, const ResourceType& type);

    static AsyncOperationHandle<std::vector<ResourceLocationPtr>> LoadResourceLocationsAsync(const std::string& key,
                                                                                           const std::string& type = {});
    // Bytes the key's bundles still need to download.
    static AsyncOperationHandle<std::int64_t> GetDownloadSizeAsync(const std::string& key);
    // Loads (downloads) the key's bundles; the result is the member list.
    static AsyncOperationHandle<> DownloadDependenciesAsync(const std::string& key, bool autoReleaseHandle = false);

    static AsyncOperationHandle<ObjRef<GameObject>> InstantiateAsync(const std::string& key, Transform* parent = nullptr,
                                                                    bool instantiateInWorldSpace = false);
    static AsyncOperationHandle<ObjRef<GameObject>> InstantiateAsync(const std::string& key, const InstantiationParameters& parameters);
    // False for an object no instantiation of this system made (it is left alone).
    static bool ReleaseInstance(GameObject* instance);

    template <typename T>
    static void Release(const AsyncOperationHandle<T>& handle) {
        handle.Release();
    }

    static IInstanceProvider& GetInstanceProvider();
    static void SetInstanceProvider(std::shared_ptr<IInstanceProvider> provider);

    // Forgets everything (tests, teardown): locators, providers, the resource manager.
    static void Shutdown();

private:
    static inline bool s_Initialized = false;
    static inline std::uint64_t s_Epoch = 1;
};

}  // namespace engine::content
