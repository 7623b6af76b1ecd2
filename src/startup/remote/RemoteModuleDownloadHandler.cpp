#include "startup/remote/RemoteModuleDownloadHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "startup/content/BuiltinConfig.h"
#include "startup/remote/HttpWebRequestQueue.h"
#include "startup/remote/RemoteFileTransfer.h"

namespace Corvane::Addressable {

namespace fs = std::filesystem;
using engine::Debug;
using engine::LogType;

RemoteModuleDownloadHandler::RemoteModuleDownloadHandler(std::string label, std::string fileUrl, fs::path fileLocalPath, int sleepTime,
                                                         int timeOut, std::int64_t expectedBytes)
    : m_Label(std::move(label)), m_FileUrl(std::move(fileUrl)), m_FileLocalPath(std::move(fileLocalPath)), m_SleepTime(sleepTime),
      m_TimeOut(timeOut), m_ExpectedBytes(expectedBytes) {
    m_Result.Url = m_FileUrl;
}

RemoteModuleDownloadHandler::~RemoteModuleDownloadHandler() {
    if (!m_Transfer) return;
    m_Transfer->Cancel();
    // No write to its files outlives the handler.
    m_Transfer->WaitEnded();
}

fs::path RemoteModuleDownloadHandler::TempPath() const {
    fs::path temp = m_FileLocalPath;
    temp += kTempSuffix;
    return temp;
}

std::int64_t RemoteModuleDownloadHandler::TotalBytes() const {
    return m_Transfer ? m_Transfer->totalBytes.load(std::memory_order_acquire) : -1;
}

std::int64_t RemoteModuleDownloadHandler::DownloadBytes() const {
    return m_Transfer ? m_Transfer->downloadBytes.load(std::memory_order_acquire) : 0;
}

std::int64_t RemoteModuleDownloadHandler::SuccessedBytes() const {
    std::int64_t total = TotalBytes();
    return total >= 0 ? total : DownloadBytes();
}

void RemoteModuleDownloadHandler::Submit() {
    if (m_IsDone || m_Transfer) return;
    // The listed size caps the body; without one the build's cap does.
    const std::int64_t maxBytes = m_ExpectedBytes >= 0 ? m_ExpectedBytes : BuiltinConfig::Instance()->MaxDownloadBytes();
    m_Transfer = std::make_shared<Transfer>(m_FileUrl, TempPath(), m_SleepTime, m_TimeOut, m_ExpectedBytes, maxBytes);
    std::weak_ptr<RemoteModuleDownloadHandler> weak = weak_from_this();
    HttpWebRequestQueue::Runners().Submit([transfer = m_Transfer, weak] {
        if (!transfer->Begin()) return;
        DownloadResult result = transfer->Run();
        transfer->End();
        engine::MainThread::Post([weak, result = std::move(result)]() mutable {
            if (auto self = weak.lock()) self->OnWorkerEnded(std::move(result));
        });
    });
}

void RemoteModuleDownloadHandler::StartDownload() {
    if (m_IsDone || m_IsDownloading) return;
    m_IsDownloading = true;
    Submit();
}

DownloadResult RemoteModuleDownloadHandler::Promote(DownloadResult result) const {
    std::error_code ec;
    fs::path temp = TempPath();
    // rename replaces the final file in one step: it is either the old one or the new one.
    fs::rename(temp, m_FileLocalPath, ec);
    if (ec) return DownloadResult{static_cast<int>(DownloadCode::UnknownError),
                                  "cannot move " + temp.string() + " to " + m_FileLocalPath.string() + ": " + ec.message(), m_FileUrl};
    return result;
}

void RemoteModuleDownloadHandler::OnWorkerEnded(DownloadResult result) {
    if (m_IsDone) return;  // cancelled meanwhile: reported already, nothing moves
    auto self = shared_from_this();
    Release();
    if (result.Successed()) result = Promote(std::move(result));
    if (result.Successed())
        m_Result = std::move(result);
    else
        SetResult(result.Code, std::move(result.Error));
    CallCompleted();
}

void RemoteModuleDownloadHandler::Release() {
    if (!m_Transfer) return;
    if (m_IsDownloading && !m_IsDone) m_Transfer->Cancel();
}

void RemoteModuleDownloadHandler::SetResult(int code, std::string message) {
    m_Result.Code = code;
    m_Result.Error = std::move(message);
    m_Result.Url = m_FileUrl;
    Debug::LogFormat(LogType::Error, "download {0} error {1} : {2}", m_Label, code, m_Result.Error);
}

void RemoteModuleDownloadHandler::CallCompleted() {
    if (m_IsDone) return;
    auto self = shared_from_this();
    m_IsDownloading = false;
    m_IsDone = true;
    m_Completed.Invoke(m_Result);
}

void RemoteModuleDownloadHandler::Fail(int code, std::string message) {
    if (m_IsDone) return;
    SetResult(code, std::move(message));
    CallCompleted();
}

void RemoteModuleDownloadHandler::Dispose() {
    if (m_IsDone) return;
    auto self = shared_from_this();
    SetResult(static_cast<int>(DownloadCode::UserCancel), kUserCancelText);
    if (m_Transfer) m_Transfer->Cancel();
    CallCompleted();
}

}  // namespace Corvane::Addressable
