/*
 * Base for a label's download batch: a subclass calls BeginBatch, queues its files and then calls
 * MarkBatchSetUp. Each ended download leads to HandlerCompleted, which looks at the whole batch
 * and reports once when no handler is downloading any more. ClearDownload then takes the finished
 * bytes off the total and drops the handlers.
 */
#include "startup/remote/RemoteBaseProvider.h"

#include <algorithm>

#include "engine/content/ContentPaths.h"
#include "startup/remote/HttpWebRequestQueue.h"

namespace Corvane::Addressable {

void RemoteBaseProvider::SetParamsString(const std::string&) {}
std::string RemoteBaseProvider::GetFeatureString() { return ""; }
void RemoteBaseProvider::CheckDownloadSizeAsync(Callback) {}
void RemoteBaseProvider::DownloadAssetAsync(Callback) {}
std::int64_t RemoteBaseProvider::GetDownloadBytes() { return m_TotalBytes; }

bool RemoteBaseProvider::IsDownloadHandlerActive() const {
    return std::any_of(m_DownloadHandlers.begin(), m_DownloadHandlers.end(), [](const auto& e) { return e.second->IsDonwnloading(); });
}

bool RemoteBaseProvider::IsDownloading() { return IsDownloadHandlerActive(); }

int RemoteBaseProvider::GetDownloadHandlerCompletedCount() const {
    return static_cast<int>(
        std::count_if(m_DownloadHandlers.begin(), m_DownloadHandlers.end(), [](const auto& e) { return e.second->IsDone(); }));
}

// An empty batch counts as successful, so a batch with nothing to fetch reports ok.
bool RemoteBaseProvider::IsDownloadSuccessed() {
    return std::all_of(m_DownloadHandlers.begin(), m_DownloadHandlers.end(),
                       [](const auto& e) { return e.second->IsDone() && e.second->Result().Successed(); });
}

std::int64_t RemoteBaseProvider::GetDownloadSuccessedSize() const {
    std::int64_t size = 0;
    for (const auto& [name, handler] : m_DownloadHandlers)
        if (handler->IsDone() && handler->Result().Successed()) size += handler->SuccessedBytes();
    return size;
}

std::string RemoteBaseProvider::GetDownloadFailedMessage() const {
    std::string text;
    for (const auto& [name, handler] : m_DownloadHandlers) {
        if (handler->Result().Successed()) continue;
        text += engine::content::FileNamePart(handler->FileUrl());
        text += " - " + std::to_string(handler->Result().Code) + "\n";
    }
    return text;
}

float RemoteBaseProvider::GetDownloadProgress() {
    if (!m_Init) return 0.0f;
    // Nothing left to download reads as complete. Otherwise the result is a share of the total: 30
    // of 120 bytes give 0.25.
    if (m_TotalBytes <= 0) return 1.0f;
    if (!IsDownloadHandlerActive()) return 0.0f;
    double bytes = 0;
    for (const auto& [name, handler] : m_DownloadHandlers) bytes += static_cast<double>(handler->DownloadBytes());
    return static_cast<float>(std::clamp(bytes / static_cast<double>(m_TotalBytes), 0.0, 1.0));
}

// Negative amounts are ignored and the total stops at zero: 100 less 130 gives 0.
void RemoteBaseProvider::SubtractBytes(std::int64_t bytes) { m_TotalBytes = std::max<std::int64_t>(0, m_TotalBytes - std::max<std::int64_t>(0, bytes)); }

void RemoteBaseProvider::QueueFile(const std::string& fileName, const std::string& url, const std::filesystem::path& localPath,
                                   std::int64_t expectedBytes) {
    // A weak reference, so a queued download does not keep the provider alive. The provider must
    // be owned by a shared_ptr, or the lock fails and completions are lost.
    std::weak_ptr<RemoteBaseProvider> weak = weak_from_this();
    auto handler = HttpWebRequestQueue::QueueRequest(
        m_Label, url, localPath,
        [weak](const DownloadResult& result) {
            if (auto self = weak.lock()) self->HandlerCompleted(result);
        },
        expectedBytes);
    // A refused download may report before it is stored here. That report is ignored because
    // m_CompletedValid is still false, and MarkBatchSetUp checks the batch again.
    m_DownloadHandlers[fileName] = std::move(handler);
}

void RemoteBaseProvider::MarkBatchSetUp() {
    m_CompletedValid = true;
    HandlerCompleted(DownloadResult{});
}

void RemoteBaseProvider::CallCallback(Callback& slot, bool ok) {
    // The slot is emptied before the call, so the callback can fill it again for a next request.
    Callback callback = std::move(slot);
    slot = nullptr;
    if (callback) callback(m_Label, ok);
}

void RemoteBaseProvider::HandlerCompleted(const DownloadResult&) {
    if (!m_CompletedValid || IsDownloadHandlerActive()) return;
    bool ok = IsDownloadSuccessed();
    // Callback and flag are taken down before the call, so a completion arriving during it cannot
    // report the batch twice.
    Callback callback = std::move(m_DownloadCompletedCB);
    m_DownloadCompletedCB = nullptr;
    m_CompletedValid = false;
    std::uint64_t batch = m_Batch;
    // The handlers stay for the callback's queries (failure text, sizes); a batch the callback
    // starts itself is left alone.
    try {
        if (callback) callback(m_Label, ok);
    } catch (...) {
        if (m_Batch == batch) ClearDownload();
        throw;
    }
    if (m_Batch == batch) ClearDownload();
}

// Call this before storing the new completion callback, since clearing an earlier batch empties
// that slot.
void RemoteBaseProvider::BeginBatch() {
    if (!m_DownloadHandlers.empty()) ClearDownload();
    ++m_Batch;
}

void RemoteBaseProvider::ClearDownload() {
    // Lowered first, so completions caused by the cancel below do not report the batch.
    m_CompletedValid = false;
    std::vector<std::string> running;
    for (const auto& [name, handler] : m_DownloadHandlers) {
        if (handler->IsDone() && handler->Result().Successed())
            SubtractBytes(handler->DownloadBytes());
        else if (!handler->IsDone())
            running.push_back(handler->FileUrl());
    }
    // The handlers stay alive through the cancel: the queue holds the unfinished ones.
    auto handlers = std::move(m_DownloadHandlers);
    m_DownloadHandlers.clear();
    HttpWebRequestQueue::CancelRequests(running);
    m_DownloadCompletedCB = nullptr;
}

}  // namespace Corvane::Addressable
