#include "startup/remote/RemoteFileTransfer.h"

#include <chrono>
#include <fstream>

#include "engine/core/Format.h"
#include "startup/remote/HttpWebRequestQueue.h"

namespace Corvane::Addressable {

namespace fs = std::filesystem;
using engine::Format;

namespace {
// Returns the read buffer to the pool on every way out.
struct PooledBuffer {
    ReadBufferPool::Buffer bytes = HttpWebRequestQueue::GetBuffer();
    ~PooledBuffer() { HttpWebRequestQueue::ReleaseBuffer(std::move(bytes)); }
};
}  // namespace

RemoteModuleDownloadHandler::Transfer::Transfer(std::string url, fs::path tempPath, int sleepTime, int timeOut,
                                                std::int64_t expectedBytes, std::int64_t maxBytes)
    : m_Url(std::move(url)),
      m_TempPath(std::move(tempPath)),
      m_SleepTime(sleepTime),
      m_ExpectedBytes(expectedBytes),
      m_MaxBytes(maxBytes),
      m_ReadTimeoutMs(timeOut > 0 ? timeOut : 0) {}

void RemoteModuleDownloadHandler::Transfer::Cancel() {
    m_Cancel.store(true, std::memory_order_release);
    std::lock_guard lock(m_Mutex);
    // Not begun yet: it never will.
    if (m_Stage == Stage::Waiting) m_Stage = Stage::Ended;
    if (m_Request) m_Request->Cancel();
    m_Wake.notify_all();
}

bool RemoteModuleDownloadHandler::Transfer::Begin() {
    std::lock_guard lock(m_Mutex);
    if (m_Stage != Stage::Waiting) return false;
    m_Stage = Stage::Running;
    return true;
}

void RemoteModuleDownloadHandler::Transfer::End() {
    std::lock_guard lock(m_Mutex);
    m_Stage = Stage::Ended;
    m_Wake.notify_all();
}

void RemoteModuleDownloadHandler::Transfer::WaitEnded() {
    std::unique_lock lock(m_Mutex);
    m_Wake.wait(lock, [this] { return m_Stage != Stage::Running; });
}

DownloadResult RemoteModuleDownloadHandler::Transfer::Failure(DownloadCode code, std::string error) const {
    return DownloadResult{static_cast<int>(code), std::move(error), m_Url};
}

// The bytes written so far are not the file: they go, so they fill no disk.
DownloadResult RemoteModuleDownloadHandler::Transfer::TooLarge(std::int64_t bytes) {
    std::error_code ec;
    fs::remove(m_TempPath, ec);
    return Failure(DownloadCode::ReceiveFailure, Format("body of {0} or more bytes exceeds the {1} bytes allowed", bytes, m_MaxBytes));
}

DownloadResult RemoteModuleDownloadHandler::Transfer::Run() {
    engine::web::BlockingRequest* request = nullptr;
    {
        // Made when it runs, not when queued: a request takes the libcurl handle, with its
        // open connections, that an ended transfer gave back.
        std::lock_guard lock(m_Mutex);
        if (!cancelled()) {
            engine::web::BlockingRequest::Options options;
            options.readTimeoutMs = m_ReadTimeoutMs;
            m_Request = std::make_unique<engine::web::BlockingRequest>(m_Url, std::move(options));
            request = m_Request.get();
        }
    }
    DownloadResult result = request ? Receive(*request) : Failure(DownloadCode::UserCancel, kUserCancelText);
    std::lock_guard lock(m_Mutex);
    m_Request.reset();
    return result;
}

DownloadResult RemoteModuleDownloadHandler::Transfer::Receive(engine::web::BlockingRequest& request) {
    auto webFailure = [&] { return Failure(DownloadCodeOf(request.cause()), request.error()); };
    if (!request.Open()) return webFailure();
    if (request.contentLength() > m_MaxBytes) return TooLarge(request.contentLength());
    totalBytes.store(request.contentLength(), std::memory_order_release);

    PooledBuffer buffer;
    std::error_code ec;
    fs::create_directories(m_TempPath.parent_path(), ec);
    std::ofstream out(m_TempPath, std::ios::binary | std::ios::trunc);
    if (!out) return Failure(DownloadCode::UnknownError, "cannot write " + m_TempPath.string());
    while (!cancelled()) {
        std::size_t n = request.Read(buffer.bytes);
        if (n == 0) break;
        const std::int64_t before = downloadBytes.load(std::memory_order_acquire);
        if (static_cast<std::int64_t>(n) > m_MaxBytes - before) {
            out.close();
            return TooLarge(before + static_cast<std::int64_t>(n));
        }
        downloadBytes.fetch_add(static_cast<std::int64_t>(n), std::memory_order_acq_rel);
        out.write(reinterpret_cast<const char*>(buffer.bytes.data()), static_cast<std::streamsize>(n));
        if (!out) return Failure(DownloadCode::UnknownError, "cannot write " + m_TempPath.string());
        Pace();
    }
    out.close();
    if (cancelled()) return Failure(DownloadCode::UserCancel, kUserCancelText);
    if (!out) return Failure(DownloadCode::UnknownError, "cannot write " + m_TempPath.string());
    if (request.failed()) return webFailure();

    std::int64_t received = downloadBytes.load(std::memory_order_acquire);
    std::int64_t announced = request.contentLength();
    // A short body never becomes the final file, whoever announced the length.
    if (announced >= 0 && received < announced)
        return Failure(DownloadCode::ReceiveFailure, Format("body ended after {0} of {1} bytes", received, announced));
    if (m_ExpectedBytes >= 0 && received < m_ExpectedBytes)
        return Failure(DownloadCode::ReceiveFailure, Format("body ended after {0} of the {1} bytes listed", received, m_ExpectedBytes));
    return DownloadResult{0, std::string(), m_Url};
}

void RemoteModuleDownloadHandler::Transfer::Pace() {
    if (m_SleepTime <= 0) return;
    std::unique_lock lock(m_Mutex);
    m_Wake.wait_for(lock, std::chrono::milliseconds(m_SleepTime), [this] { return cancelled(); });
}

}  // namespace Corvane::Addressable
