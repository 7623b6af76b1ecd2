#pragma once
// Loads assets out of a loaded bundle (the location's first dependency that is a bundle
// resource): one asset, all of a bundle's assets of a class (list types), or a sub-asset
// ("name[sub]"). Sub-assets of the asset "name" are the bundle entries "name/sub".
#include <string>

#include "engine/content/AssetBundleResource.h"
#include "engine/content/ResourceProvider.h"

namespace engine::content {

// The first dependency result that is a bundle resource, or null.
IAssetBundleResource* FindBundleResource(const std::vector<ContentObjectPtr>& dependencies, ContentObjectPtr* holder = nullptr);

// The object the key names in the bundle, of the requested type; null with error otherwise.
ContentObjectPtr LoadBundledAsset(IAssetBundleResource& resource, const std::string& key, const ResourceType& type,
                                  std::string& error);

std::string UnableToLoadAssetMessage(const ResourceType& type, const IResourceLocation& location);

class BundledAssetProvider : public ResourceProviderBase {
public:
    static constexpr const char* kProviderId = "engine.content.BundledAssetProvider";
    BundledAssetProvider() : ResourceProviderBase(kProviderId) {}
    explicit BundledAssetProvider(std::string id) : ResourceProviderBase(std::move(id)) {}
    void Provide(ProvideHandle handle) override;
};

}  // namespace engine::content
