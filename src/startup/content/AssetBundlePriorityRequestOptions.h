#pragma once
// Request options of the priority providers: the bundle options with a priority, and the
// priority alone for asset locations.
#include <cstdint>

#include "engine/content/RequestOptions.h"

namespace Corvane::Addressable {

class AssetBundlePriorityRequestOptions : public engine::content::AssetBundleRequestOptions {
public:
    int m_Priority = 0;
    int Priority() const { return m_Priority; }

    // 0 for a local bundle, a cached version, or a copy in "remoteabs"; else the bundle size.
    std::int64_t ComputeSize(const engine::content::IResourceLocation& location,
                             engine::content::ResourceManager* resourceManager) const override;
    static std::shared_ptr<AssetBundlePriorityRequestOptions> FromJson(const nlohmann::json& options);
};

class BundledAssetPriorityRequestOptions : public engine::content::LocationData {
public:
    int m_Priority = 0;
    int Priority() const { return m_Priority; }
    static std::shared_ptr<BundledAssetPriorityRequestOptions> FromJson(const nlohmann::json& options);
};

// Catalog locations of the priority providers read these options.
void RegisterPriorityOptionReaders();

}  // namespace Corvane::Addressable
