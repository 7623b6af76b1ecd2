#pragma once
// The process-wide queue of remote file downloads: at most s_MaxRequest run at once, the rest
// wait in queue order. A download thread that ends a transfer starts the next waiting one
// itself; the main thread hears of each completion and moves its books (active, waiting) the
// same way, one per completion. Main thread only, except the read-buffer pool and the
// download threads.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "startup/remote/DownloadRunners.h"
#include "startup/remote/ReadBufferPool.h"
#include "startup/remote/RemoteModuleDownloadHandler.h"

namespace Corvane::Addressable {

class HttpWebRequestQueue {
public:
    static constexpr int kDefaultMaxRequest = 50;
    static constexpr int kDefaultReadBufferSize = 131072;
    static constexpr int kDefaultSleepTime = 250;
    static constexpr int kDefaultTimeOut = 100000;
    // Each running download holds a thread and a buffer: both stay bounded.
    static constexpr int kMaxRequestLimit = 256;
    static constexpr int kMaxReadBufferSize = 16 * 1024 * 1024;

    // Throws ArgumentError for a value out of range; a failed call changes nothing, and a call
    // while initialised does nothing.
    static void Init(int maxRequest, int bufferSize, int sleepTime, int timeOut);
    // Waiting downloads end with code 21; running ones finish and report.
    static void ClearQueue();

    // Any thread.
    static ReadBufferPool::Buffer GetBuffer();
    // The threads every download of the queue runs on; it outlives every handler.
    static DownloadRunners& Runners();
    static void ReleaseBuffer(ReadBufferPool::Buffer buffer);

    static bool IsQueued(const std::string& fileName);
    // Throws ArgumentError when completed is null. A download of an address or a local path
    // already in flight is refused: it ends at once with code 13.
    static RemoteModuleDownloadHandlerPtr QueueRequest(const std::string& label, const std::string& url,
                                                       const std::filesystem::path& localPath,
                                                       RemoteModuleDownloadHandler::CompletedHandler completed,
                                                       std::int64_t expectedBytes = -1);
    static void CancelRequests(const std::vector<std::string>& addresses);
    // The queue's own step when the download of result's address ended.
    static void OnWebAsyncOpComplete(const DownloadResult& result);

    static bool IsInit() { return s_Init; }
    static int MaxRequest() { return s_MaxRequest; }
    static int ReadBufferSize() { return s_ReadBufferSize; }
    static int SleepTime() { return s_SleepTime; }
    static int TimeOut() { return s_TimeOut; }
    static int ActiveCount() { return static_cast<int>(s_ActiveRequests.size()); }
    static int QueuedCount() { return static_cast<int>(s_QueuedRequests.size()); }
    static std::size_t PooledBufferCount();

    // Back to the initial values, nothing queued (tests).
    static void Reset();

private:
    static void Validate(int maxRequest, int bufferSize, int sleepTime, int timeOut);
    static void OnHandlerEnded(RemoteModuleDownloadHandler& handler, std::uint64_t generation);
    static void StartNext();
    static bool IsInFlight(const std::string& url, const std::filesystem::path& localPath);
    // The key two equal paths share (paths compare element by element).
    static std::string PathKey(const std::filesystem::path& path);
    static void AddPath(const std::filesystem::path& path);
    static void ForgetPath(const std::filesystem::path& path);
    // Only the paths of the downloads still draining (after a clear).
    static void RebuildPathsFromDraining();
    static void ForgetFileName(const std::string& fileName);
    static void RebuildWaitingOrder();
    // The pool of read buffers (s_HandlerBuffers); it outlives every worker.
    static ReadBufferPool& HandlerBuffers();

    static inline bool s_Init = false;
    static inline int s_MaxRequest = kDefaultMaxRequest;
    static inline int s_ReadBufferSize = kDefaultReadBufferSize;
    static inline int s_SleepTime = kDefaultSleepTime;
    static inline int s_TimeOut = kDefaultTimeOut;
    static inline std::deque<std::string> s_QueueRequestUrls;
    static inline std::unordered_map<std::string, RemoteModuleDownloadHandlerPtr> s_QueuedRequests;
    static inline std::unordered_map<std::string, RemoteModuleDownloadHandlerPtr> s_ActiveRequests;
    // File names of waiting and running downloads, counted so that one of two downloads with
    // the same name ending leaves the name in flight.
    static inline std::unordered_map<std::string, int> s_QueueFileNames;
    // Downloads that were running when the queue was cleared, kept until they report.
    static inline std::unordered_set<RemoteModuleDownloadHandlerPtr> s_Draining;
    // Local paths of waiting, running and draining downloads, counted, so a refusal of a
    // second download into one file is a lookup rather than a scan of the whole queue.
    static inline std::unordered_map<std::string, int> s_InFlightPaths;
    static inline std::uint64_t s_Generation = 0;
};

}  // namespace Corvane::Addressable
