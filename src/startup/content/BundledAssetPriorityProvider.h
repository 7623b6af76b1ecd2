/*
 * Declares the provider and its per-load operation; each Provide call gets an InternalOp of its
 * own, so loads share no state except the queue. The operation moves from the bundle lookup
 * through an optional preload to the queued load.
 */
#pragma once
// Loads assets out of loaded bundles through the AssetRequestQueue with the asset location's
// priority, after the bundle's whole-bundle preload when it has one.
#include <memory>
#include <string>

#include "engine/content/ResourceProvider.h"
#include "startup/content/AssetRequestQueue.h"

namespace Corvane::Addressable {

class BundledAssetPriorityProvider : public engine::content::ResourceProviderBase {
public:
    static constexpr const char* kProviderId = "Corvane.Addressable.BundledAssetPriorityProvider";
    BundledAssetPriorityProvider() : ResourceProviderBase(kProviderId) {}
    void Provide(engine::content::ProvideHandle handle) override;

    class InternalOp : public engine::content::ContentObject, public std::enable_shared_from_this<InternalOp> {
    public:
        void Start(engine::content::ProvideHandle handle);
        bool WaitForCompletionHandler();

    private:
        void BeginAssetLoad();
        void LoadAsset();
        int Priority() const;

        engine::content::ContentObjectPtr m_AssetBundle;
        // Null when the bundle has no preload to wait for.
        std::shared_ptr<AssetRequestQueueOperation> m_PreloadQueueRequest;
        // Null until LoadAsset has queued the load.
        std::shared_ptr<AssetRequestQueueOperation> m_RequestQueueOperation;
        engine::content::ContentObjectPtr m_Result;
        engine::content::ProvideHandle m_ProvideHandle;
        std::string subObjectName;
        // Stays 0 when the location carries no priority options.
        int m_Priority = 0;
    };
};

}  // namespace Corvane::Addressable
