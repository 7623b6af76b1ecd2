/*
 * Turns the JSON options of catalog locations into request options that carry a priority, and
 * works out how many bytes a bundle still has to download. RegisterPriorityOptionReaders ties a
 * FromJson function to the id of each priority provider, and both functions take the priority
 * through one helper. ComputeSize returns 0 as soon as one check finds the bundle at hand and
 * falls through to the full size otherwise.
 */
#include "startup/content/AssetBundlePriorityRequestOptions.h"

#include <filesystem>

#include "engine/content/BundleCache.h"
#include "engine/content/ContentCatalogData.h"
#include "engine/content/ContentPaths.h"
#include "engine/content/ResourceManager.h"
#include "startup/content/AddressableManager.h"
#include "startup/content/AssetBundlePriorityProvider.h"
#include "startup/content/BundledAssetPriorityProvider.h"

namespace Corvane::Addressable {

using namespace engine::content;

namespace {
// A missing key or a value that is not a JSON integer gives 0: 5 is read as 5, while 2.5 and "5"
// both become 0.
int PriorityOf(const nlohmann::json& options) {
    auto it = options.find("priority");
    return it != options.end() && it->is_number_integer() ? it->get<int>() : 0;
}
}  // namespace

std::int64_t AssetBundlePriorityRequestOptions::ComputeSize(const IResourceLocation& location, ResourceManager* rm) const {
    std::string id = rm ? rm->TransformInternalId(location) : location.InternalId();
    if (!IsRemoteUrl(id)) return 0;
    // Without a valid hash the cache is not asked, but the file check below can still find the
    // bundle.
    if (BundleCache::IsValidHash(Hash) && BundleCache::IsCached(BundleName, Hash)) return 0;
    std::string fileName(FileNamePart(id));
    if (IsPlainFileName(fileName)) {
        std::error_code ec;
        auto local = AddressableManager::GetRemoteAssetBundleLocalPath(fileName);
        // The error_code overload reports a failed file query as false instead of throwing, so the
        // bundle then counts with its full size.
        if (!local.empty() && std::filesystem::is_regular_file(local, ec)) return 0;
    }
    return BundleSize;
}

std::shared_ptr<AssetBundlePriorityRequestOptions> AssetBundlePriorityRequestOptions::FromJson(const nlohmann::json& options) {
    auto result = std::make_shared<AssetBundlePriorityRequestOptions>();
    result->Read(options);
    result->m_Priority = PriorityOf(options);
    return result;
}

std::shared_ptr<BundledAssetPriorityRequestOptions> BundledAssetPriorityRequestOptions::FromJson(const nlohmann::json& options) {
    auto result = std::make_shared<BundledAssetPriorityRequestOptions>();
    result->m_Priority = PriorityOf(options);
    return result;
}

void RegisterPriorityOptionReaders() {
    ContentCatalogData::RegisterOptionsReader(AssetBundlePriorityProvider::kProviderId,
                                              [](const nlohmann::json& j) { return AssetBundlePriorityRequestOptions::FromJson(j); });
    ContentCatalogData::RegisterOptionsReader(BundledAssetPriorityProvider::kProviderId,
                                              [](const nlohmann::json& j) { return BundledAssetPriorityRequestOptions::FromJson(j); });
}

}  // namespace Corvane::Addressable
