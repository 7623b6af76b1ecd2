// AddressableManager's remote-content entry points: each one gated by UseRemoteAsset.
#include "startup/content/AddressableManager.h"
#include "startup/remote/HttpWebRequestQueue.h"
#include "startup/remote/RemoteModuleProvider.h"
#include "startup/remote/RemotePreloadProvider.h"

namespace Corvane::Addressable {

namespace {
constexpr std::string_view kPreloadLabelSuffix = "_1";

bool IsPreloadLabel(const std::string& label) {
    return label.size() >= kPreloadLabelSuffix.size() &&
           label.compare(label.size() - kPreloadLabelSuffix.size(), kPreloadLabelSuffix.size(), kPreloadLabelSuffix) == 0;
}
}  // namespace

std::shared_ptr<RemoteBaseProvider> AddressableManager::GetRemoteAssetProvider(const std::string& label) {
    auto it = ms_RemoteAssets.find(label);
    if (it != ms_RemoteAssets.end()) return it->second;
    std::shared_ptr<RemoteBaseProvider> provider;
    if (IsPreloadLabel(label))
        provider = std::make_shared<RemotePreloadProvider>(label);
    else
        provider = std::make_shared<RemoteModuleProvider>(label);
    ms_RemoteAssets.emplace(label, provider);
    return provider;
}

void AddressableManager::InitRemoteAssetHttpWebQueueParams(int maxRequest, int bufferSize, int sleepTime, int timeOut) {
    if (UseRemoteAsset) HttpWebRequestQueue::Init(maxRequest, bufferSize, sleepTime, timeOut);
}

void AddressableManager::SetParamsString(const std::string& label, const std::string& param) {
    if (UseRemoteAsset) GetRemoteAssetProvider(label)->SetParamsString(param);
}

std::string AddressableManager::GetFeatureString(const std::string& label) {
    return UseRemoteAsset ? GetRemoteAssetProvider(label)->GetFeatureString() : std::string();
}

void AddressableManager::CheckRemoteAssetSizeAsync(const std::string& label, RemoteCallback callback) {
    if (UseRemoteAsset) GetRemoteAssetProvider(label)->CheckDownloadSizeAsync(std::move(callback));
}

std::int64_t AddressableManager::GetRemoteAssetByteSize(const std::string& label) {
    return UseRemoteAsset ? GetRemoteAssetProvider(label)->GetDownloadBytes() : 0;
}

void AddressableManager::DownloadRemoteAssetAsync(const std::string& label, RemoteCallback callback) {
    if (UseRemoteAsset) GetRemoteAssetProvider(label)->DownloadAssetAsync(std::move(callback));
}

float AddressableManager::GetDownloadRemoteAssetProgress(const std::string& label) {
    return UseRemoteAsset ? GetRemoteAssetProvider(label)->GetDownloadProgress() : 0.0f;
}

bool AddressableManager::IsDownloadRemoteAssetHanderActive(const std::string& label) {
    return UseRemoteAsset && GetRemoteAssetProvider(label)->IsDownloadHandlerActive();
}

int AddressableManager::GetDownloadRemoteAssetCount(const std::string& label) {
    return UseRemoteAsset ? GetRemoteAssetProvider(label)->GetDownloadHandlerCount() : 0;
}

int AddressableManager::GetDownloadRemoteAssetCompletedCount(const std::string& label) {
    return UseRemoteAsset ? GetRemoteAssetProvider(label)->GetDownloadHandlerCompletedCount() : 0;
}

std::int64_t AddressableManager::GetDownloadRemoteAssetCompletedSize(const std::string& label) {
    return UseRemoteAsset ? GetRemoteAssetProvider(label)->GetDownloadSuccessedSize() : 0;
}

std::string AddressableManager::GetDownloadRemoteAssetFailedMessage(const std::string& label) {
    return UseRemoteAsset ? GetRemoteAssetProvider(label)->GetDownloadFailedMessage() : std::string();
}

void AddressableManager::ClearDownloadRemoteAsset(const std::string& label) {
    if (UseRemoteAsset) GetRemoteAssetProvider(label)->ClearDownload();
}

void AddressableManager::ClearRemoteAssetHttpWebRequest() {
    if (UseRemoteAsset) HttpWebRequestQueue::ClearQueue();
}

}  // namespace Corvane::Addressable
