#include "startup/remote/HttpWebRequestQueue.h"

#include <algorithm>

#include "engine/content/ContentPaths.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "startup/remote/ArgumentError.h"

namespace Corvane::Addressable {

using engine::Debug;
using engine::Format;
using engine::LogType;

ReadBufferPool& HttpWebRequestQueue::HandlerBuffers() {
    static auto* s_Pool = new ReadBufferPool(kDefaultReadBufferSize);
    return *s_Pool;
}

DownloadRunners& HttpWebRequestQueue::Runners() {
    static auto* s_Runners = new DownloadRunners(kDefaultMaxRequest);
    return *s_Runners;
}

std::size_t HttpWebRequestQueue::PooledBufferCount() { return HandlerBuffers().pooledCount(); }

void HttpWebRequestQueue::Validate(int maxRequest, int bufferSize, int sleepTime, int timeOut) {
    if (maxRequest <= 0) throw ArgumentError("MaxRequest must be greater 0.", "maxRequest");
    if (maxRequest > kMaxRequestLimit)
        throw ArgumentError(Format("MaxRequest must be at most {0}, {1} is too large.", kMaxRequestLimit, maxRequest), "maxRequest");
    if (bufferSize <= 1023) throw ArgumentError(Format("BufferSize unit is byte, {0} is too small.", bufferSize), "bufferSize");
    if (bufferSize > kMaxReadBufferSize)
        throw ArgumentError(Format("BufferSize unit is byte, {0} is too large.", bufferSize), "bufferSize");
    if (sleepTime < 0) throw ArgumentError(Format("SleepTime unit is ms, {0} is too small.", sleepTime), "sleepTime");
    if (static_cast<std::int64_t>(timeOut) < static_cast<std::int64_t>(sleepTime) + 500)
        throw ArgumentError(Format("TimeOut unit is ms, {0} is too small with sleep time {1}.", timeOut, sleepTime), "timeOut");
}

void HttpWebRequestQueue::Init(int maxRequest, int bufferSize, int sleepTime, int timeOut) {
    if (s_Init) return;
    Validate(maxRequest, bufferSize, sleepTime, timeOut);
    s_MaxRequest = maxRequest;
    s_ReadBufferSize = bufferSize;
    s_SleepTime = sleepTime;
    s_TimeOut = timeOut;
    HandlerBuffers().Reset(static_cast<std::size_t>(bufferSize));
    Runners().SetLimit(static_cast<std::size_t>(maxRequest));
    s_QueueRequestUrls.clear();
    s_QueuedRequests.clear();
    s_ActiveRequests.clear();
    s_QueueFileNames.clear();
    RebuildPathsFromDraining();
    ++s_Generation;
    s_Init = true;
}

void HttpWebRequestQueue::ClearQueue() {
    if (!s_Init) return;
    std::vector<RemoteModuleDownloadHandlerPtr> waiting;
    for (const auto& url : s_QueueRequestUrls)
        if (auto it = s_QueuedRequests.find(url); it != s_QueuedRequests.end()) waiting.push_back(it->second);
    for (auto& [url, handler] : s_ActiveRequests) s_Draining.insert(handler);
    s_Init = false;
    ++s_Generation;
    s_QueueRequestUrls.clear();
    s_QueuedRequests.clear();
    s_ActiveRequests.clear();
    s_QueueFileNames.clear();
    RebuildPathsFromDraining();
    HandlerBuffers().Reset(static_cast<std::size_t>(s_ReadBufferSize));
    // Their owners hear of it: a download is never dropped without a word.
    for (auto& handler : waiting) handler->Dispose();
    // The running ones drain without holding places the next round needs.
    Runners().Release();
}

ReadBufferPool::Buffer HttpWebRequestQueue::GetBuffer() { return HandlerBuffers().Take(); }

void HttpWebRequestQueue::ReleaseBuffer(ReadBufferPool::Buffer buffer) { HandlerBuffers().Return(std::move(buffer)); }

bool HttpWebRequestQueue::IsQueued(const std::string& fileName) {
    if (!s_Init) return false;
    auto it = s_QueueFileNames.find(fileName);
    return it != s_QueueFileNames.end() && it->second > 0;
}

std::string HttpWebRequestQueue::PathKey(const std::filesystem::path& path) {
    std::string key;
    for (const auto& element : path) {
        key += element.native();
        key += '\0';
    }
    return key;
}

void HttpWebRequestQueue::AddPath(const std::filesystem::path& path) { ++s_InFlightPaths[PathKey(path)]; }

void HttpWebRequestQueue::ForgetPath(const std::filesystem::path& path) {
    auto it = s_InFlightPaths.find(PathKey(path));
    if (it != s_InFlightPaths.end() && --it->second <= 0) s_InFlightPaths.erase(it);
}

void HttpWebRequestQueue::RebuildPathsFromDraining() {
    s_InFlightPaths.clear();
    for (const auto& handler : s_Draining) AddPath(handler->FileLocalPath());
}

bool HttpWebRequestQueue::IsInFlight(const std::string& url, const std::filesystem::path& localPath) {
    return s_QueuedRequests.count(url) || s_ActiveRequests.count(url) || s_InFlightPaths.count(PathKey(localPath));
}

RemoteModuleDownloadHandlerPtr HttpWebRequestQueue::QueueRequest(const std::string& label, const std::string& url,
                                                                 const std::filesystem::path& localPath,
                                                                 RemoteModuleDownloadHandler::CompletedHandler completed,
                                                                 std::int64_t expectedBytes) {
    if (!completed) throw ArgumentError("completed event is null.", "completed");
    if (!s_Init) {
        Debug::LogFormat(LogType::Warning, "HttpWebRequestQueue is not initialised: initialising with MaxRequest {0}, BufferSize {1}, "
                         "SleepTime {2}, TimeOut {3}", s_MaxRequest, s_ReadBufferSize, s_SleepTime, s_TimeOut);
        Init(s_MaxRequest, s_ReadBufferSize, s_SleepTime, s_TimeOut);
    }
    auto handler = std::make_shared<RemoteModuleDownloadHandler>(label, url, localPath, s_SleepTime, s_TimeOut, expectedBytes);
    if (IsInFlight(url, localPath)) {
        // Two transfers into one temporary file would corrupt it.
        handler->AddCompleted(std::move(completed));
        handler->Fail(static_cast<int>(DownloadCode::Pending), "a download of " + url + " to " + localPath.string() + " is already pending");
        return handler;
    }
    std::uint64_t generation = s_Generation;
    RemoteModuleDownloadHandler* raw = handler.get();
    handler->AddCompleted([raw, generation](const DownloadResult&) { OnHandlerEnded(*raw, generation); });
    handler->AddCompleted(std::move(completed));
    ++s_QueueFileNames[std::string(engine::content::FileNamePart(url))];
    AddPath(localPath);
    if (ActiveCount() < s_MaxRequest) {
        s_ActiveRequests[url] = handler;
        handler->StartDownload();
    } else {
        s_QueuedRequests[url] = handler;
        s_QueueRequestUrls.push_back(url);
        // In line behind the running ones: a download thread starts it when a place frees.
        handler->Submit();
    }
    return handler;
}

void HttpWebRequestQueue::ForgetFileName(const std::string& fileName) {
    auto it = s_QueueFileNames.find(fileName);
    if (it != s_QueueFileNames.end() && --it->second <= 0) s_QueueFileNames.erase(it);
}

void HttpWebRequestQueue::OnHandlerEnded(RemoteModuleDownloadHandler& handler, std::uint64_t generation) {
    if (generation != s_Generation) {
        // Queued before the queue was cleared: it only leaves the drain.
        for (auto it = s_Draining.begin(); it != s_Draining.end(); ++it)
            if (it->get() == &handler) {
                s_Draining.erase(it);
                ForgetPath(handler.FileLocalPath());
                break;
            }
        return;
    }
    ForgetFileName(std::string(engine::content::FileNamePart(handler.FileUrl())));
    ForgetPath(handler.FileLocalPath());
    if (auto it = s_QueuedRequests.find(handler.FileUrl()); it != s_QueuedRequests.end() && it->second.get() == &handler) {
        // A waiting download cancelled: its place in the order goes with it.
        s_QueuedRequests.erase(it);
        RebuildWaitingOrder();
        return;
    }
    OnWebAsyncOpComplete(handler.Result());
}

void HttpWebRequestQueue::OnWebAsyncOpComplete(const DownloadResult& result) {
    if (!s_Init) return;
    auto it = s_ActiveRequests.find(result.Url);
    if (it == s_ActiveRequests.end()) {
        Debug::LogWarning("OnWebAsyncOpComplete not found active request with " + result.Url);
    } else {
        // The handler may be raising this very completion: it outlives the erase.
        auto keep = it->second;
        s_ActiveRequests.erase(it);
    }
    StartNext();
}

void HttpWebRequestQueue::StartNext() {
    while (ActiveCount() < s_MaxRequest && !s_QueueRequestUrls.empty()) {
        std::string url = std::move(s_QueueRequestUrls.front());
        s_QueueRequestUrls.pop_front();
        auto it = s_QueuedRequests.find(url);
        if (it == s_QueuedRequests.end()) continue;
        auto handler = it->second;
        s_QueuedRequests.erase(it);
        s_ActiveRequests[url] = handler;
        handler->StartDownload();
        return;  // one per completion
    }
}

void HttpWebRequestQueue::RebuildWaitingOrder() {
    std::deque<std::string> order;
    std::unordered_set<std::string> seen;
    for (auto& url : s_QueueRequestUrls)
        if (s_QueuedRequests.count(url) && seen.insert(url).second) order.push_back(std::move(url));
    s_QueueRequestUrls = std::move(order);
}

void HttpWebRequestQueue::CancelRequests(const std::vector<std::string>& addresses) {
    if (!s_Init) return;
    for (const auto& url : addresses) {
        RemoteModuleDownloadHandlerPtr handler;
        if (auto it = s_QueuedRequests.find(url); it != s_QueuedRequests.end())
            handler = it->second;
        else if (auto active = s_ActiveRequests.find(url); active != s_ActiveRequests.end())
            handler = active->second;
        // Its completion runs the queue's step: the slot frees and the next download starts.
        if (handler) handler->Dispose();
    }
    RebuildWaitingOrder();
}

void HttpWebRequestQueue::Reset() {
    std::vector<RemoteModuleDownloadHandlerPtr> all;
    for (auto& [url, h] : s_QueuedRequests) all.push_back(h);
    for (auto& [url, h] : s_ActiveRequests) all.push_back(h);
    for (auto& h : s_Draining) all.push_back(h);
    s_Init = false;
    ++s_Generation;
    s_QueueRequestUrls.clear();
    s_QueuedRequests.clear();
    s_ActiveRequests.clear();
    s_QueueFileNames.clear();
    s_Draining.clear();
    s_InFlightPaths.clear();
    for (auto& h : all) h->Dispose();
    Runners().Release();
    all.clear();  // waits for their transfers to end
    Runners().WaitIdle();
    s_MaxRequest = kDefaultMaxRequest;
    s_ReadBufferSize = kDefaultReadBufferSize;
    s_SleepTime = kDefaultSleepTime;
    s_TimeOut = kDefaultTimeOut;
    HandlerBuffers().Reset(kDefaultReadBufferSize);
    Runners().SetLimit(kDefaultMaxRequest);
}

}  // namespace Corvane::Addressable
