#pragma once
// The bundle provider whose loads start through the AssetRequestQueue with the location's
// priority; otherwise it loads as the standard bundle provider does.
#include <memory>

#include "engine/content/AssetBundleResource.h"
#include "startup/content/AssetBundlePriorityRequestOptions.h"
#include "startup/content/AssetRequestQueue.h"

namespace Corvane::Addressable {

class AssetBundlePriorityResource : public engine::content::AssetBundleResource {
public:
    static constexpr const char* kTypeName = "Corvane.Addressable.AssetBundlePriorityResource";
    const char* TypeName() const override { return kTypeName; }

    int Priority() const;
    // The queued load of all the bundle's assets (once), or null when it finished, no bundle
    // is loaded, or the options do not ask for whole-bundle loads.
    std::shared_ptr<AssetRequestQueueOperation> GetAssetPreloadRequest(int priority);
    const std::shared_ptr<AssetRequestQueueOperation>& RequestQueueOperation() const { return m_RequestQueueOperation; }

protected:
    void QueueStart(std::function<std::shared_ptr<engine::content::AsyncRequest>()> start) override;
    std::shared_ptr<engine::content::AsyncRequest> SendWebRequest(const std::shared_ptr<engine::web::WebRequest>& request) override;
    void WaitForQueuedStart() override;
    std::string ProviderName() const override { return "AssetBundlePriorityProvider"; }

private:
    std::shared_ptr<AssetRequestQueueOperation> m_RequestQueueOperation;
    std::shared_ptr<AssetRequestQueueOperation> m_PreloadQueueRequest;
    bool m_PreloadCompleted = false;
};

class AssetBundlePriorityProvider : public engine::content::AssetBundleProvider {
public:
    static constexpr const char* kProviderId = "Corvane.Addressable.AssetBundlePriorityProvider";
    AssetBundlePriorityProvider() : AssetBundleProvider(kProviderId) {}

protected:
    std::shared_ptr<engine::content::AssetBundleResource> MakeResource() override {
        return std::make_shared<AssetBundlePriorityResource>();
    }
};

}  // namespace Corvane::Addressable
