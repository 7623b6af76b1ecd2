#pragma once
// The provider of remote-module bundles (ids holding "/remote/"): the copy the download queue
// put in "remoteabs" opens as a web load of its file URL (the file read directly); without one the bundle is
// fetched from its remote address.
#include "engine/content/AssetBundleResource.h"
#include "startup/remote/RemoteBundleResource.h"

namespace Corvane::Addressable {

class AssetBundleRemoteModuleResource final : public RemoteBundleResource {
public:
    static constexpr const char* kTypeName = "Corvane.Addressable.AssetBundleRemoteModuleResource";
    const char* TypeName() const override { return kTypeName; }
    static LoadType GetLoadInfo(const engine::content::IResourceLocation& location, engine::content::ResourceManager& resourceManager,
                                std::string& path) {
        return RemoteBundleResource::GetLoadInfo(location, resourceManager, CopyLoad::WebRequest, path);
    }

protected:
    using RemoteBundleResource::GetLoadInfo;
    CopyLoad CopyLoadKind() const override { return CopyLoad::WebRequest; }
    std::string ProviderName() const override { return "AssetBundleRemoteModuleProvider"; }
};

class AssetBundleRemoteModuleProvider final : public engine::content::AssetBundleProvider {
public:
    static constexpr const char* kProviderId = "Corvane.Addressable.AssetBundleRemoteModuleProvider";
    AssetBundleRemoteModuleProvider() : AssetBundleProvider(kProviderId) {}
    // Throws ArgumentError for a null location.
    void Release(const engine::content::ResourceLocationPtr& location, const engine::content::ContentObjectPtr& asset) override;
    void WaitForAllUnloadingBundlesToComplete() {}

protected:
    std::shared_ptr<engine::content::AssetBundleResource> MakeResource() override {
        return std::make_shared<AssetBundleRemoteModuleResource>();
    }
};

}  // namespace Corvane::Addressable
