#pragma once
// Loads assets out of remote-module bundles: the first dependency that is a bundle resource
// gives the bundle; these bundles have no whole-bundle preload, so the load starts at once.
#include "engine/content/BundledAssetProvider.h"

namespace Corvane::Addressable {

class BundledAssetRemoteModuleProvider final : public engine::content::BundledAssetProvider {
public:
    static constexpr const char* kProviderId = "Corvane.Addressable.BundledAssetRemoteModuleProvider";
    BundledAssetRemoteModuleProvider() : BundledAssetProvider(kProviderId) {}
};

}  // namespace Corvane::Addressable
