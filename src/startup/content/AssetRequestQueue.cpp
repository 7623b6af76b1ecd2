/*
 * Limits how many requests run at once and keeps the others in a list sorted by priority.
 * QueueRequest starts an operation immediately while a slot is free; otherwise it stays in the
 * list until OnRequestDone takes it out. Begin runs the start callback, tells the handlers and
 * watches the request, whose completion leads back to OnRequestDone. The list and the active set
 * are shared by the whole program and have no lock, so calls must not overlap between threads.
 */
#include "startup/content/AssetRequestQueue.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/device/SystemInfo.h"

namespace Corvane::Addressable {

using engine::content::AsyncRequest;

namespace {
int s_MaxRequest = 0;
std::vector<std::shared_ptr<AssetRequestQueueOperation>> s_QueuedOperations;
std::set<std::shared_ptr<AsyncRequest>> s_ActiveRequests;
}  // namespace

int AssetRequestQueue::MaxRequest() {
    // A processor count below 1 is taken as 1, so the limit is at least 2; 8 processors give 16.
    if (s_MaxRequest <= 0) {
        int n = engine::device::SystemInfo::Get().processorCount;
        s_MaxRequest = 2 * (n < 1 ? 1 : n);
    }
    return s_MaxRequest;
}

void AssetRequestQueue::SetProcessorCount(int count) { s_MaxRequest = 2 * (count < 1 ? 1 : count); }
int AssetRequestQueue::ActiveCount() { return static_cast<int>(s_ActiveRequests.size()); }
int AssetRequestQueue::QueuedCount() { return static_cast<int>(s_QueuedOperations.size()); }

void AssetRequestQueue::Reset() {
    s_QueuedOperations.clear();
    s_ActiveRequests.clear();
}

std::shared_ptr<AssetRequestQueueOperation> AssetRequestQueue::QueueRequest(std::function<std::shared_ptr<AsyncRequest>()> start,
                                                                            int priority) {
    auto op = std::make_shared<AssetRequestQueueOperation>(std::move(start), priority);
    if (ActiveCount() < MaxRequest()) {
        Begin(op);
        return op;
    }
    // The list ascends and the next operation to start is at its back. Inserting before equal
    // priorities keeps the older one nearer the back: adding 5 to [1, 5] gives [1, new 5, old 5],
    // and the old 5 starts first.
    auto at = std::find_if(s_QueuedOperations.begin(), s_QueuedOperations.end(),
                           [priority](const auto& waiting) { return waiting->m_Priority >= priority; });
    s_QueuedOperations.insert(at, op);
    return op;
}

void AssetRequestQueue::Begin(const std::shared_ptr<AssetRequestQueueOperation>& op) {
    // Set before the callback runs, so IsDone also holds when starting throws and Result stays
    // null.
    op->m_Completed = true;
    try {
        auto callback = std::move(op->m_Callback);
        op->m_Callback = nullptr;
        op->Result = callback();
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        op->Result.reset();
    } catch (...) {
        engine::Debug::LogError("unknown exception while starting a queued request");
        op->Result.reset();
    }
    // The handlers are moved out first, so each runs once and one that adds another handler does
    // not disturb the loop.
    auto handlers = std::move(op->m_OnComplete);
    op->m_OnComplete.clear();
    for (const auto& handler : handlers) {
        try {
            handler(op->Result);
        } catch (const std::exception& e) {
            engine::Debug::LogError(e.what());
        }
    }
    auto request = op->Result;
    if (!request) {
        // Nothing runs for it: the slot goes to the next waiting request.
        OnRequestDone(nullptr);
        return;
    }
    // Inserted before AddCompleted, because OnRequestDone ignores a request that is not in the
    // set.
    s_ActiveRequests.insert(request);
    request->AddCompleted([](AsyncRequest& done) { OnRequestDone(&done); });
}

void AssetRequestQueue::OnRequestDone(AsyncRequest* request) {
    if (request) {
        auto it = std::find_if(s_ActiveRequests.begin(), s_ActiveRequests.end(), [request](const auto& r) { return r.get() == request; });
        // A request dropped by Reset is not found here, so its late completion starts nothing.
        if (it == s_ActiveRequests.end()) return;
        s_ActiveRequests.erase(it);
    }
    // The limit is checked again because SetProcessorCount may have lowered it since.
    if (s_QueuedOperations.empty() || ActiveCount() >= MaxRequest()) return;
    auto next = s_QueuedOperations.back();
    s_QueuedOperations.pop_back();
    Begin(next);
}

bool AssetRequestQueue::WaitForRequestToBeActive(const std::shared_ptr<AssetRequestQueueOperation>& operation, int sleepMs) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kMaxBlockingWaitMs);
    while (!operation->IsDone()) {
        if (Clock::now() >= deadline) {
            engine::Debug::LogError("A queued asset request did not start in time.");
            return false;
        }
        // Completions reach the main thread through its queue; running it here frees slots.
        engine::MainThread::Drain();
        if (!operation->IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs < 1 ? 1 : sleepMs));
    }
    return true;
}

}  // namespace Corvane::Addressable
