#pragma once
// The remote content of one label: the size still to download, a batch of file downloads
// through the HttpWebRequestQueue into "remoteabs", and the callback when the batch ended.
// Subclasses say where the files come from. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "startup/remote/DownloadResult.h"
#include "startup/remote/RemoteModuleDownloadHandler.h"

namespace Corvane::Addressable {

class RemoteBaseProvider : public std::enable_shared_from_this<RemoteBaseProvider> {
public:
    using Callback = std::function<void(const std::string& label, bool ok)>;

    explicit RemoteBaseProvider(std::string label) : m_Label(std::move(label)) {}
    virtual ~RemoteBaseProvider() = default;
    RemoteBaseProvider(const RemoteBaseProvider&) = delete;
    RemoteBaseProvider& operator=(const RemoteBaseProvider&) = delete;

    virtual void SetParamsString(const std::string& param);
    virtual std::string GetFeatureString();
    virtual void CheckDownloadSizeAsync(Callback callback);
    virtual void DownloadAssetAsync(Callback callback);
    // 0 to 1.
    virtual float GetDownloadProgress();
    virtual bool IsDownloadSuccessed();
    virtual bool IsDownloading();
    virtual std::int64_t GetDownloadBytes();
    virtual void ClearDownload();

    bool IsDownloadHandlerActive() const;
    int GetDownloadHandlerCount() const { return static_cast<int>(m_DownloadHandlers.size()); }
    int GetDownloadHandlerCompletedCount() const;
    std::int64_t GetDownloadSuccessedSize() const;
    std::string GetDownloadFailedMessage() const;
    void HandlerCompleted(const DownloadResult& result);

    const std::string& Label() const { return m_Label; }
    bool IsInit() const { return m_Init; }

protected:
    // Queues one file of the batch and keeps its handler under its file name.
    void QueueFile(const std::string& fileName, const std::string& url, const std::filesystem::path& localPath,
                   std::int64_t expectedBytes);
    void SubtractBytes(std::int64_t bytes);
    // The batch is set up: completion may be reported (at once when nothing was queued).
    void MarkBatchSetUp();
    // A new batch: what a finished one left is cleared first.
    void BeginBatch();
    void CallCallback(Callback& slot, bool ok);

    std::string m_Label;
    bool m_Init = false;
    bool m_CompletedValid = false;
    std::int64_t m_TotalBytes = 0;
    Callback m_GetSizeCompletedCB;
    Callback m_DownloadCompletedCB;
    std::map<std::string, RemoteModuleDownloadHandlerPtr> m_DownloadHandlers;
    std::uint64_t m_Batch = 0;
};

}  // namespace Corvane::Addressable
