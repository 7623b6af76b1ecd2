#pragma once
// The provider of hot-fix bundles (the label "hotfix"): remote bundles through the bundle
// cache, or the copy in "remoteabs" when one lies there.
#include "engine/content/AssetBundleResource.h"
#include "startup/remote/RemoteBundleResource.h"

namespace Corvane::Addressable {

class AssetBundleHotfixResource final : public RemoteBundleResource {
public:
    static constexpr const char* kTypeName = "Corvane.Addressable.AssetBundleHotfixResource";
    const char* TypeName() const override { return kTypeName; }
    static LoadType GetLoadInfo(const engine::content::IResourceLocation& location, engine::content::ResourceManager& resourceManager,
                                std::string& path) {
        return RemoteBundleResource::GetLoadInfo(location, resourceManager, CopyLoad::AsOptionsAsk, path);
    }

protected:
    using RemoteBundleResource::GetLoadInfo;
    CopyLoad CopyLoadKind() const override { return CopyLoad::AsOptionsAsk; }
    std::string ProviderName() const override { return "AssetBundleHotfixProvider"; }
};

class AssetBundleHotfixProvider final : public engine::content::AssetBundleProvider {
public:
    static constexpr const char* kProviderId = "Corvane.Addressable.AssetBundleHotfixProvider";
    AssetBundleHotfixProvider() : AssetBundleProvider(kProviderId) {}
    // Throws ArgumentError for a null location.
    void Release(const engine::content::ResourceLocationPtr& location, const engine::content::ContentObjectPtr& asset) override;
    void WaitForAllUnloadingBundlesToComplete() {}

protected:
    std::shared_ptr<engine::content::AssetBundleResource> MakeResource() override {
        return std::make_shared<AssetBundleHotfixResource>();
    }
};

}  // namespace Corvane::Addressable
