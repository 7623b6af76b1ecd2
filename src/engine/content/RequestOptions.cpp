/*
 * Fills bundle request options from a catalog's JSON and works out how many bytes a bundle still
 * has to download. Read passes each field through Take, which overwrites a default only when the
 * JSON holds a usable value, so a sparse or partly malformed entry still gives a complete set of
 * options.
 */
#include "engine/content/RequestOptions.h"

#include <utility>

#include "engine/assets/Serialized.h"
#include "engine/content/BundleCache.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/ResourceManager.h"

namespace engine::content {

namespace {
template <typename T>
void Take(const nlohmann::json& j, const char* key, T& out) {
    // An absent key and an explicit null are treated alike: out keeps what it had.
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    // Flags need their own branch because std::in_range does not accept bool.
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) out = it->get<bool>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) out = it->get<std::string>();
    } else {
        // Catalog numbers that do not fit the option are refused, not wrapped.
        long long v = 0;
        // For example, a "crc" of -1 is out of range for the unsigned Crc, so it is reported and
        // Crc stays 0.
        if (!serialized::Convert(*it, v) || !std::in_range<T>(v)) {
            serialized::ReportMismatch(key, *it);
            return;
        }
        out = static_cast<T>(v);
    }
}
}  // namespace

void AssetBundleRequestOptions::Read(const nlohmann::json& j) {
    if (!j.is_object()) return;
    Take(j, "hash", Hash);
    Take(j, "crc", Crc);
    Take(j, "timeout", Timeout);
    Take(j, "redirectLimit", RedirectLimit);
    Take(j, "retryCount", RetryCount);
    Take(j, "bundleName", BundleName);
    // Starts at 0 so that a missing or refused mode selects RequestedAssetAndDependencies; so does
    // any number other than 1, such as 2.
    int mode = 0;
    Take(j, "assetLoadMode", mode);
    LoadMode = mode == 1 ? AssetLoadMode::AllPackedAssetsAndDependencies : AssetLoadMode::RequestedAssetAndDependencies;
    Take(j, "bundleSize", BundleSize);
    Take(j, "useCrcForCachedBundles", UseCrcForCachedBundle);
    Take(j, "useWebRequestForLocalBundles", UseUnityWebRequestForLocalBundles);
    Take(j, "clearOtherCachedVersionsWhenLoaded", ClearOtherCachedVersionsWhenLoaded);
}

std::shared_ptr<AssetBundleRequestOptions> AssetBundleRequestOptions::FromJson(const nlohmann::json& options) {
    auto result = std::make_shared<AssetBundleRequestOptions>();
    result->Read(options);
    return result;
}

std::int64_t AssetBundleRequestOptions::ComputeSize(const IResourceLocation& location, ResourceManager* resourceManager) const {
    std::string id = resourceManager ? resourceManager->TransformInternalId(location) : location.InternalId();
    if (!IsRemoteUrl(id)) return 0;
    // Without a valid hash the cache is not asked, and a remote bundle counts at its full size.
    if (BundleCache::IsValidHash(Hash) && BundleCache::IsCached(BundleName, Hash)) return 0;
    return BundleSize;
}

}  // namespace engine::content
