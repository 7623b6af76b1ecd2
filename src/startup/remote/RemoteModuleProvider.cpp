#include "startup/remote/RemoteModuleProvider.h"

#include <filesystem>
#include <unordered_set>

#include "engine/content/Content.h"
#include "engine/content/ContentPaths.h"
#include "engine/core/Debug.h"
#include "startup/content/AddressableManager.h"
#include "startup/content/AssetBundlePriorityRequestOptions.h"
#include "startup/remote/HttpWebRequestQueue.h"

namespace Corvane::Addressable {

using namespace engine::content;
using engine::Debug;
using engine::LogType;

void RemoteModuleProvider::CheckDownloadSizeAsync(Callback callback) {
    if (m_Init) {
        if (callback) callback(m_Label, true);
        return;
    }
    if (IsRunning(m_SizeHandle)) {
        Debug::LogWarning("Remote Module [" + m_Label + "] Size Already checking !");
        return;
    }
    if (!AddressableManager::HasStringKeyAsset(m_Label)) {
        m_Init = true;
        m_TotalBytes = 0;
        if (callback) callback(m_Label, true);
        return;
    }
    m_GetSizeCompletedCB = std::move(callback);
    m_SizeHandle = Content::GetDownloadSizeAsync(m_Label);
    std::weak_ptr<RemoteBaseProvider> weak = weak_from_this();
    m_SizeHandle.Completed([weak](const AsyncOperationHandle<std::int64_t>& handle) {
        if (auto self = std::static_pointer_cast<RemoteModuleProvider>(weak.lock())) self->OnSizeCompleted(handle);
    });
}

void RemoteModuleProvider::OnSizeCompleted(const AsyncOperationHandle<std::int64_t>& handle) {
    if (!(handle == m_SizeHandle)) return;
    bool ok = handle.Status() == AsyncOperationStatus::Succeeded;
    if (ok) {
        m_Init = true;
        m_TotalBytes = std::max<std::int64_t>(0, handle.Result());
    }
    m_SizeHandle.Release();
    m_SizeHandle = {};
    CallCallback(m_GetSizeCompletedCB, ok);
}

void RemoteModuleProvider::DownloadAssetAsync(Callback callback) {
    if (IsDownloadHandlerActive() || IsRunning(m_LocationHandle)) {
        Debug::LogWarning("Remote Module Asset [" + m_Label + "] Already Downloading !");
        return;
    }
    if (!m_Init) {
        Debug::LogWarning("Remote Module Asset [" + m_Label + "] DownloadSize Not Init !");
        if (callback) callback(m_Label, false);
        return;
    }
    if (m_TotalBytes < 1) {
        Debug::LogWarning("Remote Module Asset [" + m_Label + "] DownloadSize 0 !");
        if (callback) callback(m_Label, true);
        return;
    }
    BeginBatch();
    m_DownloadCompletedCB = std::move(callback);
    m_LocationHandle = Content::LoadResourceLocationsAsync(m_Label);
    std::weak_ptr<RemoteBaseProvider> weak = weak_from_this();
    m_LocationHandle.Completed([weak](const AsyncOperationHandle<std::vector<ResourceLocationPtr>>& handle) {
        if (auto self = std::static_pointer_cast<RemoteModuleProvider>(weak.lock())) self->OnLocationsCompleted(handle);
    });
}

void RemoteModuleProvider::OnLocationsCompleted(const AsyncOperationHandle<std::vector<ResourceLocationPtr>>& handle) {
    if (!(handle == m_LocationHandle)) return;
    if (handle.Status() != AsyncOperationStatus::Succeeded) {
        Callback callback = std::move(m_DownloadCompletedCB);
        m_DownloadCompletedCB = nullptr;
        m_LocationHandle.Release();
        m_LocationHandle = {};
        ClearDownload();
        if (callback) callback(m_Label, false);
        return;
    }
    std::unordered_set<std::string> seen;
    std::vector<ResourceLocationPtr> bundles;
    for (const auto& location : handle.Result())
        for (const auto& dependency : location->Dependencies())
            if (dependency && seen.insert(dependency->CacheKey()).second) bundles.push_back(dependency);
    for (const auto& bundle : bundles) QueueBundle(bundle);
    m_LocationHandle.Release();
    m_LocationHandle = {};
    MarkBatchSetUp();
}

void RemoteModuleProvider::QueueBundle(const ResourceLocationPtr& bundle) {
    auto options = bundle->DataAs<AssetBundlePriorityRequestOptions>();
    if (!options || bundle->InternalId().find(AddressableManager::kRemoteAssetFlag) == std::string::npos) return;
    ResourceManager& rm = Content::GetResourceManager();
    if (options->ComputeSize(*bundle, &rm) < 1) return;
    std::string url = AddressableManager::TransformInternalId(*bundle);
    std::string fileName(FileNamePart(url));
    if (m_DownloadHandlers.count(fileName)) return;
    auto local = AddressableManager::GetRemoteAssetBundleLocalPath(*bundle);
    if (local.empty()) {
        // Refused (and logged) by the path lookup: never written, not counted either.
        SubtractBytes(options->BundleSize);
        return;
    }
    std::error_code ec;
    if (std::filesystem::exists(local, ec)) return;
    if (HttpWebRequestQueue::IsQueued(fileName)) {
        SubtractBytes(options->BundleSize);
        return;
    }
    QueueFile(fileName, url, local, options->BundleSize > 0 ? options->BundleSize : -1);
}

void RemoteModuleProvider::ClearDownload() {
    m_CompletedValid = false;
    if (IsRunning(m_SizeHandle)) {
        m_SizeHandle.Release();
        m_SizeHandle = {};
    } else if (m_Init) {
        if (IsRunning(m_LocationHandle)) {
            m_LocationHandle.Release();
            m_LocationHandle = {};
        } else {
            RemoteBaseProvider::ClearDownload();
        }
    }
    m_GetSizeCompletedCB = nullptr;
    m_DownloadCompletedCB = nullptr;
}

}  // namespace Corvane::Addressable
