#pragma once
// One queue for every bundle and asset load of the priority providers: at most twice the
// processor count run at once; waiting loads start highest priority first (equal priorities
// in queueing order).
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/content/AsyncRequest.h"

namespace Corvane::Addressable {

class AssetRequestQueueOperation {
public:
    AssetRequestQueueOperation(std::function<std::shared_ptr<engine::content::AsyncRequest>()> callback, int priority)
        : m_Callback(std::move(callback)), m_Priority(priority) {}

    bool IsDone() const { return m_Completed || Result != nullptr; }
    int Priority() const { return m_Priority; }

    using StartedHandler = std::function<void(const std::shared_ptr<engine::content::AsyncRequest>&)>;

    // The started request; null when starting threw (the request then counts as failed).
    std::shared_ptr<engine::content::AsyncRequest> Result;
    // Each handler is called once, when the request is started. Several loads may wait on
    // one operation (a bundle's preload): every one of them is called.
    void OnComplete(StartedHandler handler) {
        if (handler) m_OnComplete.push_back(std::move(handler));
    }

private:
    friend class AssetRequestQueue;
    std::vector<StartedHandler> m_OnComplete;
    bool m_Completed = false;
    std::function<std::shared_ptr<engine::content::AsyncRequest>()> m_Callback;
    int m_Priority;
};

class AssetRequestQueue {
public:
    static constexpr int kMaxBlockingWaitMs = 30000;

    static std::shared_ptr<AssetRequestQueueOperation> QueueRequest(
        std::function<std::shared_ptr<engine::content::AsyncRequest>()> start, int priority);
    // Blocks until the operation started, sleeping sleepMs between checks; false after the
    // deadline (kMaxBlockingWaitMs).
    static bool WaitForRequestToBeActive(const std::shared_ptr<AssetRequestQueueOperation>& operation, int sleepMs);

    // Twice the processor count, fixed at first use unless set here (tests).
    static int MaxRequest();
    static void SetProcessorCount(int count);
    static int ActiveCount();
    static int QueuedCount();
    // Forgets queued and running requests (teardown).
    static void Reset();

private:
    static void Begin(const std::shared_ptr<AssetRequestQueueOperation>& operation);
    static void OnRequestDone(engine::content::AsyncRequest* request);
};

}  // namespace Corvane::Addressable
