#pragma once
// One remote file download. The transfer runs on one of the queue's download threads and
// writes the body to the final path + "temp"; back on the main thread a complete body replaces the final
// file, and Completed is raised once with the result. The worker shares only the transfer
// (atomic counters, the cancel flag); the result and its text travel with the completion.
//
//   auto handler = std::make_shared<RemoteModuleDownloadHandler>("ui", url, path, 0, 100000);
//   handler->AddCompleted([](const DownloadResult& r) { ... });
//   handler->StartDownload();
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "startup/remote/DownloadResult.h"

namespace Corvane::Addressable {

class RemoteModuleDownloadHandler : public std::enable_shared_from_this<RemoteModuleDownloadHandler> {
public:
    using CompletedHandler = engine::Delegate<void(const DownloadResult&)>;
    static constexpr const char* kTempSuffix = "temp";
    static constexpr const char* kUserCancelText = "User Cancel Request";

    // expectedBytes: the size the content lists for the file (-1: none); a shorter body fails.
    RemoteModuleDownloadHandler(std::string label, std::string fileUrl, std::filesystem::path fileLocalPath, int sleepTime,
                                int timeOut, std::int64_t expectedBytes = -1);
    ~RemoteModuleDownloadHandler();
    RemoteModuleDownloadHandler(const RemoteModuleDownloadHandler&) = delete;
    RemoteModuleDownloadHandler& operator=(const RemoteModuleDownloadHandler&) = delete;

    // Main thread, every member below.
    // Hands the transfer to the download threads, which start it once a place is free.
    void Submit();
    // Marks the download as running, handing it over first unless Submit did.
    void StartDownload();
    // Cancels: the download ends at once with code 21; the worker's later end reports nothing.
    void Dispose();
    // Frees the transfer once its worker has ended (asks a running one to stop).
    void Release();
    // Stores the result and logs the failure.
    void SetResult(int code, std::string message);
    void CallCompleted();
    // Ends a download that cannot start (refused before any transfer).
    void Fail(int code, std::string message);

    void AddCompleted(CompletedHandler handler) { m_Completed.Add(std::move(handler)); }
    bool RemoveCompleted(const CompletedHandler& handler) { return m_Completed.Remove(handler); }

    bool IsDonwnloading() const { return m_IsDownloading; }
    bool IsDone() const { return m_IsDone; }
    // Written by the worker; -1 while the length is unknown or when the server gives none.
    std::int64_t TotalBytes() const;
    std::int64_t DownloadBytes() const;
    // Bytes of a successful download: the announced length, or what arrived when there was none.
    std::int64_t SuccessedBytes() const;

    const std::string& Label() const { return m_Label; }
    const std::string& FileUrl() const { return m_FileUrl; }
    const std::filesystem::path& FileLocalPath() const { return m_FileLocalPath; }
    std::filesystem::path TempPath() const;
    int SleepTime() const { return m_SleepTime; }
    int TimeOut() const { return m_TimeOut; }
    const DownloadResult& Result() const { return m_Result; }

    struct Transfer;

private:
    void OnWorkerEnded(DownloadResult result);
    DownloadResult Promote(DownloadResult result) const;

    std::string m_Label;
    std::string m_FileUrl;
    std::filesystem::path m_FileLocalPath;
    int m_SleepTime;
    int m_TimeOut;
    std::int64_t m_ExpectedBytes;
    bool m_IsDownloading = false;
    bool m_IsDone = false;
    DownloadResult m_Result;
    engine::Event<const DownloadResult&> m_Completed;
    std::shared_ptr<Transfer> m_Transfer;
};

using RemoteModuleDownloadHandlerPtr = std::shared_ptr<RemoteModuleDownloadHandler>;

}  // namespace Corvane::Addressable
