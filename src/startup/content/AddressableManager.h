#pragma once
// Static access to the content catalog: application and content versions with their
// placeholders in location ids, the remote-content switch, known addresses, and the folder of
// downloaded bundles ("remoteabs"). Main thread only; every call is a plain static function.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/content/AsyncOperation.h"
#include "engine/content/ResourceLocation.h"
#include "engine/content/ResourceManager.h"
#include "startup/content/VersionedContentCatalogData.h"

namespace Corvane::Addressable {

class RemoteBaseProvider;

class AddressableManager {
public:
    static constexpr const char* kAppVersionCacheKey = "app_app_version_key";
    static constexpr const char* kResVersionCacheKey = "app_res_version_key";
    static constexpr const char* kAppVersionFlag = "app_ver_flag";
    static constexpr const char* kResVersionFlag = "res_ver_flag";
    static constexpr const char* kRemoteAssetFlag = "/remote/";
    static constexpr const char* kHotfixKey = "hotfix";
    static constexpr const char* kRemoteAssetBundleFolder = "remoteabs";

    // Content version under test during a hot update; wins over ResVersion while non-empty.
    static inline std::string CheckResVersion;
    static inline bool IsReview = true;
    static inline bool UseRemoteAsset = false;

    using Handle = engine::content::AsyncOperationHandle<std::shared_ptr<VersionedContentCatalogData>>;

    static std::string Version();
    static std::string ResVersion();
    static std::string CachePath();

    static Handle InitializeAsync(bool autoReleaseHandle);
    static Handle InitializeAsync(engine::content::ResourceManager::InternalIdTransformFunc transform, bool autoReleaseHandle);

    static void InitCatalogCustomData(const std::string& appVersion, const std::string& resVersion, bool useRemote);
    static bool HasStringKeyAsset(const std::string& key);

    static std::string TransformInternalId(const engine::content::IResourceLocation& location);
    static std::string ReplaceVersionFlag(const std::string& flag, const std::string& src, const std::string& dest);

    // Empty (with an error logged) when the file name is not a plain name.
    static std::filesystem::path GetRemoteAssetBundleLocalPath(const engine::content::IResourceLocation& location);
    static std::filesystem::path GetRemoteAssetBundleLocalPath(const std::string& fileName);
    static std::string GetRemoteAssetBundleUrlPrefix(const std::string& remoteUrl, const std::string& appVersion);

    // Remote content by label, downloaded ahead into "remoteabs". While UseRemoteAsset is false
    // each call does nothing and answers its default ("", 0, false; callbacks never run).
    using RemoteCallback = std::function<void(const std::string& label, bool ok)>;
    static void InitRemoteAssetHttpWebQueueParams(int maxRequest, int bufferSize, int sleepTime, int timeOut);
    static void SetParamsString(const std::string& label, const std::string& param);
    static std::string GetFeatureString(const std::string& label);
    static void CheckRemoteAssetSizeAsync(const std::string& label, RemoteCallback callback);
    static std::int64_t GetRemoteAssetByteSize(const std::string& label);
    static void DownloadRemoteAssetAsync(const std::string& label, RemoteCallback callback);
    static float GetDownloadRemoteAssetProgress(const std::string& label);
    static bool IsDownloadRemoteAssetHanderActive(const std::string& label);
    static int GetDownloadRemoteAssetCount(const std::string& label);
    static int GetDownloadRemoteAssetCompletedCount(const std::string& label);
    static std::int64_t GetDownloadRemoteAssetCompletedSize(const std::string& label);
    static std::string GetDownloadRemoteAssetFailedMessage(const std::string& label);
    static void ClearDownloadRemoteAsset(const std::string& label);
    static void ClearRemoteAssetHttpWebRequest();
    // The label's provider, created on first use (whatever UseRemoteAsset says).
    static std::shared_ptr<RemoteBaseProvider> GetRemoteAssetProvider(const std::string& label);

    // Registers the client's providers and catalog hooks with the content system.
    static void InstallContentHooks();
    // Forgets the process-wide state (tests).
    static void Reset();

private:
    static inline std::string m_Version;
    static inline std::string m_ResVersion;
    static inline std::filesystem::path m_RemoteAssetBundleLocalPath;
    static inline std::map<std::string, std::shared_ptr<RemoteBaseProvider>> ms_RemoteAssets;
};

}  // namespace Corvane::Addressable
