#pragma once
// The worker side of a remote file download: a blocking GET whose body goes to a temporary
// file, paced by a sleep after each chunk. Counters and the cancel flag are atomics the main
// thread reads and sets while the worker runs; everything else stays on the worker.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/web/BlockingRequest.h"
#include "startup/remote/DownloadResult.h"
#include "startup/remote/RemoteModuleDownloadHandler.h"

namespace Corvane::Addressable {

struct RemoteModuleDownloadHandler::Transfer {
    // maxBytes: the most the body may hold (the listed size, or the build's cap).
    Transfer(std::string url, std::filesystem::path tempPath, int sleepTime, int timeOut, std::int64_t expectedBytes,
             std::int64_t maxBytes);

    // Worker thread: runs the whole transfer and returns its result.
    DownloadResult Run();
    // Worker thread, around Run: Begin is false for a transfer cancelled before it began,
    // which then never runs; End wakes WaitEnded.
    bool Begin();
    void End();
    // Any thread: ends a blocked read or the pacing sleep soon.
    void Cancel();
    // Any thread: returns once the transfer is not running (at once unless it runs now).
    void WaitEnded();
    bool cancelled() const { return m_Cancel.load(std::memory_order_acquire); }

    std::atomic<std::int64_t> totalBytes{-1};
    std::atomic<std::int64_t> downloadBytes{0};

private:
    DownloadResult Receive(engine::web::BlockingRequest& request);
    DownloadResult Failure(DownloadCode code, std::string error) const;
    DownloadResult TooLarge(std::int64_t bytes);
    void Pace();

    const std::string m_Url;
    const std::filesystem::path m_TempPath;
    const int m_SleepTime;
    const std::int64_t m_ExpectedBytes;
    const std::int64_t m_MaxBytes;
    const long m_ReadTimeoutMs;
    std::atomic<bool> m_Cancel{false};
    enum class Stage { Waiting, Running, Ended };
    std::mutex m_Mutex;  // guards m_Request's lifetime against Cancel, m_Stage, and the pacing wait
    std::condition_variable m_Wake;
    Stage m_Stage = Stage::Waiting;
    std::unique_ptr<engine::web::BlockingRequest> m_Request;
};

}  // namespace Corvane::Addressable
