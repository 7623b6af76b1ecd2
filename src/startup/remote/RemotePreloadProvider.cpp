#include "startup/remote/RemotePreloadProvider.h"

#include <charconv>
#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "startup/content/AddressableManager.h"
#include "startup/remote/HttpWebRequestQueue.h"

namespace Corvane::Addressable {

using engine::Debug;
using engine::LogType;

void RemotePreloadProvider::SetParamsString(const std::string& param) {
    if (param.empty()) return;
    std::size_t split = param.find(';');
    if (split == std::string::npos || param.find(';', split + 1) != std::string::npos) return;
    std::string timeout = param.substr(split + 1);
    int seconds = 0;
    auto [end, ec] = std::from_chars(timeout.data(), timeout.data() + timeout.size(), seconds);
    if (ec != std::errc() || end != timeout.data() + timeout.size()) {
        Debug::LogFormat(LogType::Error, "Remote Preload [{0}] time-out '{1}' is not a decimal integer", m_Label, timeout);
        return;
    }
    m_Url = param.substr(0, split);
    m_Timeout = seconds;
}

std::string RemotePreloadProvider::GetFeatureString() { return m_Info.AppVersion + ";" + m_Info.ResVersion; }

void RemotePreloadProvider::CheckDownloadSizeAsync(Callback callback) {
    if (m_Url.empty()) {
        Debug::LogError("Remote Preload Request Url is Empty");
        if (callback) callback(m_Label, false);
    } else if (m_Init) {
        if (callback) callback(m_Label, true);
    } else if (m_WebRequest) {
        Debug::LogWarning("Remote Preload [" + m_Label + "] Size Already checking !");
    } else {
        m_GetSizeCompletedCB = std::move(callback);
        std::weak_ptr<RemoteBaseProvider> weak = weak_from_this();
        m_WebRequest = RemotePreloadWebRequest::Send(m_Url, m_Timeout, [weak](RemotePreloadWebRequest& request) {
            if (auto self = std::static_pointer_cast<RemotePreloadProvider>(weak.lock())) self->PreloadWebRequestCallback(request);
        });
    }
    if (m_Init) CalcuTotalBytes();
}

void RemotePreloadProvider::PreloadWebRequestCallback(RemotePreloadWebRequest& request) {
    auto keep = m_WebRequest;
    const auto& web = *request.request;
    bool ok = web.result() == engine::web::Result::Success;
    Debug::LogFormat(LogType::Warning, "get preload web request result {0}", engine::web::ResultName(web.result()));
    if (ok) {
        auto* buffer = web.downloadHandlerAs<engine::web::DownloadHandlerBuffer>();
        std::string text = buffer ? std::string(buffer->text()) : std::string();
        Debug::LogWarning("get preload info " + text);
        std::string error;
        if (RemotePreloadInfo::FromJson(text, m_Info, error)) {
            CalcuTotalBytes();
        } else {
            Debug::LogFormat(LogType::Error, "Remote Preload [{0}] list refused: {1}", m_Label, error);
            ok = false;
        }
    }
    m_Init = ok;
    request.Dispose();
    m_WebRequest.reset();
    CallCallback(m_GetSizeCompletedCB, ok);
}

void RemotePreloadProvider::CalcuTotalBytes() {
    std::int64_t total = 0;
    std::error_code ec;
    for (const auto& file : m_Info.Files) {
        auto local = AddressableManager::GetRemoteAssetBundleLocalPath(file.ABName);
        if (!local.empty() && !std::filesystem::exists(local, ec)) total += file.Size;
    }
    m_TotalBytes = total;
}

std::string RemotePreloadProvider::JoinUrl(const std::string& prefix, const std::string& name) {
    if (prefix.empty()) return name;
    return prefix.back() == '/' ? prefix + name : prefix + "/" + name;
}

void RemotePreloadProvider::DownloadAssetAsync(Callback callback) {
    if (IsDownloadHandlerActive()) {
        Debug::LogWarning("Remote Preload [" + m_Label + "] Already Downloading !");
        return;
    }
    if (!m_Init) {
        Debug::LogWarning("Remote Preload [" + m_Label + "] DownloadSize Not Init !");
        if (callback) callback(m_Label, false);
        return;
    }
    if (m_TotalBytes < 1) {
        Debug::LogWarning("Remote Preload [" + m_Label + "] DownloadSize 0 !");
        if (callback) callback(m_Label, true);
        return;
    }
    BeginBatch();
    std::string prefix = AddressableManager::GetRemoteAssetBundleUrlPrefix(m_Info.RemoteUrl, m_Info.AppVersion);
    std::error_code ec;
    for (const auto& file : m_Info.Files) {
        auto local = AddressableManager::GetRemoteAssetBundleLocalPath(file.ABName);
        if (local.empty() || std::filesystem::exists(local, ec)) continue;
        if (HttpWebRequestQueue::IsQueued(file.ABName)) {
            SubtractBytes(file.Size);
            continue;
        }
        if (m_DownloadHandlers.count(file.ABName)) continue;
        QueueFile(file.ABName, JoinUrl(prefix, file.ABName), local, file.Size > 0 ? file.Size : -1);
    }
    m_DownloadCompletedCB = std::move(callback);
    MarkBatchSetUp();
}

}  // namespace Corvane::Addressable
