/*
 * Holds what the remote bundle providers share: one release routine, and the registration of their
 * catalog option readers and of the providers themselves.
 */
#include "startup/remote/RemoteBundleProviders.h"

#include "engine/content/ContentCatalogData.h"
#include "engine/content/ResourceManager.h"
#include "engine/core/Debug.h"
#include "startup/content/AssetBundlePriorityRequestOptions.h"
#include "startup/remote/ArgumentError.h"
#include "startup/remote/AssetBundleHotfixProvider.h"
#include "startup/remote/AssetBundleRemoteModuleProvider.h"
#include "startup/remote/BundledAssetRemoteModuleProvider.h"

namespace Corvane::Addressable {

using namespace engine::content;

namespace {

// A null location is a caller's error and throws. A null asset is what a failed load leaves
// behind, so it only logs a warning.
void ReleaseBundle(const ResourceLocationPtr& location, const ContentObjectPtr& asset) {
    if (!location) throw ArgumentError("Value cannot be null.", "location");
    if (!asset) {
        engine::Debug::LogFormat(engine::LogType::Warning,
                                 "Releasing null asset bundle from location {0}.  This is an indication that the bundle failed to load.",
                                 location->InternalId());
        return;
    }
    // The cast picks out the bundle resources of this module; an asset of another type is left
    // untouched.
    if (auto* resource = dynamic_cast<RemoteBundleResource*>(asset.get())) resource->Unload();
}

}  // namespace

void AssetBundleHotfixProvider::Release(const ResourceLocationPtr& location, const ContentObjectPtr& asset) {
    ReleaseBundle(location, asset);
}

void AssetBundleRemoteModuleProvider::Release(const ResourceLocationPtr& location, const ContentObjectPtr& asset) {
    ReleaseBundle(location, asset);
}

// Both bundle provider ids get the same reader, so their catalog options are parsed into
// AssetBundlePriorityRequestOptions.
void RegisterRemoteOptionReaders() {
    for (const char* id : {AssetBundleHotfixProvider::kProviderId, AssetBundleRemoteModuleProvider::kProviderId})
        ContentCatalogData::RegisterOptionsReader(id, [](const nlohmann::json& j) { return AssetBundlePriorityRequestOptions::FromJson(j); });
}

// Each provider is added only if its id is not found yet, so a repeated call adds no second
// instance and a provider registered earlier under the same id stays in place.
void RegisterRemoteBundleProviders(ResourceManager& rm) {
    if (!rm.FindProvider(AssetBundleHotfixProvider::kProviderId)) rm.AddProvider(std::make_shared<AssetBundleHotfixProvider>());
    if (!rm.FindProvider(AssetBundleRemoteModuleProvider::kProviderId))
        rm.AddProvider(std::make_shared<AssetBundleRemoteModuleProvider>());
    if (!rm.FindProvider(BundledAssetRemoteModuleProvider::kProviderId))
        rm.AddProvider(std::make_shared<BundledAssetRemoteModuleProvider>());
}

}  // namespace Corvane::Addressable
