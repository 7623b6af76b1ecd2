#pragma once
// Options that catalog locations carry for their providers.
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/ResourceLocation.h"

namespace engine::content {

class ResourceManager;

enum class AssetLoadMode { RequestedAssetAndDependencies = 0, AllPackedAssetsAndDependencies = 1 };

// JSON and text loads: a web time-out in seconds (0: none).
class ProviderLoadRequestOptions : public LocationData {
public:
    bool IgnoreFailures = false;
    int WebRequestTimeout = 0;
};

// A bundle location's options, read from the catalog entry's "options".
class AssetBundleRequestOptions : public LocationData {
public:
    std::string Hash;
    std::uint32_t Crc = 0;
    int Timeout = 0;  // seconds without progress before a web request is aborted; 0: none
    int RedirectLimit = -1;
    int RetryCount = 0;
    std::string BundleName;
    AssetLoadMode LoadMode = AssetLoadMode::RequestedAssetAndDependencies;
    std::int64_t BundleSize = 0;
    bool UseCrcForCachedBundle = true;
    bool UseUnityWebRequestForLocalBundles = false;
    bool ClearOtherCachedVersionsWhenLoaded = false;

    // Bytes still to download: 0 for a local bundle or a cached version, else BundleSize.
    virtual std::int64_t ComputeSize(const IResourceLocation& location, ResourceManager* resourceManager) const;

    // Reads the known fields; others are ignored. Wrong types keep the default.
    void Read(const nlohmann::json& options);
    static std::shared_ptr<AssetBundleRequestOptions> FromJson(const nlohmann::json& options);
};

}  // namespace engine::content
