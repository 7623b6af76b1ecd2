#pragma once
// The queue of web requests for bundles and catalogs: at most MaxConcurrentRequests run at
// once, the rest start in order as running ones complete.
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace engine::web {
class WebRequest;
class WebRequestAsyncOperation;
}  // namespace engine::web

namespace engine::content {

class WebRequestQueueOperation {
public:
    explicit WebRequestQueueOperation(std::shared_ptr<web::WebRequest> request) : m_Request(std::move(request)) {}
    bool IsDone() const { return m_Started; }
    const std::shared_ptr<web::WebRequest>& webRequest() const { return m_Request; }
    // Set when started; null when sending threw (error() tells why).
    const std::shared_ptr<web::WebRequestAsyncOperation>& Result() const { return m_Result; }
    const std::string& error() const { return m_Error; }
    // Called once, when the request is started (with null when starting failed).
    std::function<void(const std::shared_ptr<web::WebRequestAsyncOperation>&)> OnComplete;

private:
    friend class WebRequestQueue;
    std::shared_ptr<web::WebRequest> m_Request;
    std::shared_ptr<web::WebRequestAsyncOperation> m_Result;
    std::string m_Error;
    bool m_Started = false;
};

class WebRequestQueue {
public:
    static constexpr int kDefaultMaxConcurrentRequests = 8;
    static void SetMaxConcurrentRequests(int count);
    static int MaxConcurrentRequests();
    static std::shared_ptr<WebRequestQueueOperation> QueueRequest(std::shared_ptr<web::WebRequest> request);
    // Main thread: blocks until the operation started, driving the frame's hand-offs, at most
    // timeoutMs; false when it did not start in time.
    static bool WaitForRequestToBeActive(const std::shared_ptr<WebRequestQueueOperation>& op, int timeoutMs);
    static int ActiveCount();
    static int QueuedCount();
    // Forgets queued requests (teardown).
    static void Reset();

private:
    static void Begin(const std::shared_ptr<WebRequestQueueOperation>& op);
    static void OnRequestDone();
};

}  // namespace engine::content
