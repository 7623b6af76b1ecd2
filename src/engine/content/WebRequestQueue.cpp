/*
 * Limits how many web requests run at once. QueueRequest starts a request while a slot is free and
 * otherwise appends it; each completion frees a slot and starts waiting requests from the front.
 * The counter, limit and queue are shared static state without locks, so calls belong on one
 * thread.
 */
#include "engine/content/WebRequestQueue.h"

#include <chrono>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Guard.h"
#include "engine/core/MainThread.h"
#include "engine/web/WebRequest.h"

namespace engine::content {

namespace {
int s_Max = WebRequestQueue::kDefaultMaxConcurrentRequests;
int s_Active = 0;
std::deque<std::shared_ptr<WebRequestQueueOperation>>& Queue() {
    static std::deque<std::shared_ptr<WebRequestQueueOperation>> s_Queue;
    return s_Queue;
}
}  // namespace

// A limit below 1 becomes 1, as with 0 no request could start. Raising the limit starts nothing by
// itself; waiting requests move on at the next submission's or completion's turn.
void WebRequestQueue::SetMaxConcurrentRequests(int count) { s_Max = count < 1 ? 1 : count; }
int WebRequestQueue::MaxConcurrentRequests() { return s_Max; }
int WebRequestQueue::ActiveCount() { return s_Active; }
int WebRequestQueue::QueuedCount() { return static_cast<int>(Queue().size()); }

void WebRequestQueue::Reset() {
    Queue().clear();
    s_Active = 0;
}

std::shared_ptr<WebRequestQueueOperation> WebRequestQueue::QueueRequest(std::shared_ptr<web::WebRequest> request) {
    auto op = std::make_shared<WebRequestQueueOperation>(std::move(request));
    // With a free slot the operation has already started when it is returned, so a caller should
    // look at IsDone before relying on OnComplete.
    if (s_Active < s_Max)
        Begin(op);
    else
        Queue().push_back(op);
    return op;
}

void WebRequestQueue::Begin(const std::shared_ptr<WebRequestQueueOperation>& op) {
    op->m_Started = true;
    try {
        op->m_Result = op->m_Request->SendWebRequest();
    } catch (const std::exception& e) {
        op->m_Error = e.what();
    }
    if (!op->m_Result) {
        // A request that could not start completes as failed; the queue goes on.
        if (op->m_Error.empty()) op->m_Error = "web request could not be sent";
        Debug::LogFormat(LogType::Error, "Web request to {0} could not start: {1}", op->m_Request->url, op->m_Error);
        if (op->OnComplete) Guarded([&] { op->OnComplete(nullptr); });
        return;
    }
    // Counted before the completion callback is attached, so the matching decrement can't come
    // first.
    ++s_Active;
    op->m_Result->AddCompleted([](web::WebRequestAsyncOperation&) { OnRequestDone(); });
    if (op->OnComplete) Guarded([&] { op->OnComplete(op->m_Result); });
}

void WebRequestQueue::OnRequestDone() {
    // Reset sets the count to 0 without stopping running requests; their late completions must not
    // push it below zero.
    if (s_Active > 0) --s_Active;
    // A failed start takes no slot and brings no completion, so the loop goes straight on to the
    // next request.
    while (!Queue().empty() && s_Active < s_Max) {
        auto next = Queue().front();
        Queue().pop_front();
        Begin(next);
    }
}

bool WebRequestQueue::WaitForRequestToBeActive(const std::shared_ptr<WebRequestQueueOperation>& op, int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!op->IsDone()) {
        if (Clock::now() >= deadline) return false;
        // Draining can run the completions that free a slot; sleeping alone would leave the
        // operation waiting.
        MainThread::Drain();
        if (!op->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace engine::content
