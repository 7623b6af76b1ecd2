/*
 * Runs web transfers on one background thread. Submit queues a flight in m_Incoming and wakes the
 * loop in Run, which adds it to the multi handle and m_Active, lets libcurl make progress and
 * passes finished or aborted flights through Remove to FinishFlight. m_Incoming and m_Stop are
 * shared between threads and guarded by m_Mutex, while m_AbortPending is an atomic flag that asks
 * the loop to scan for aborts.
 */
#include "engine/web/WebWorker.h"

#include "engine/core/MainThread.h"

namespace engine::web::detail {

namespace {
// Longest single wait in Run; curl_multi_wakeup cuts it short, so a new request does not wait this
// long.
constexpr int kIdlePollMs = 1000;
// Requests beyond this wait inside libcurl for a connection to the same server, which then
// carries them one after another, instead of opening a socket per request.
constexpr long kMaxConnectionsPerHost = 8;
}

void FinishFlight(Flight& flight, CURLcode code) {
    TransferOutcome outcome = flight.transfer.Conclude(code, flight.handler->failure());
    bool success = outcome.cause == TransferError::None;
    bool handled = false;
    // An exception leaving the worker's thread function would end the process, so a throwing
    // handler counts as one that did not finish.
    try {
        handled = flight.handler->Finish(success);
    } catch (...) {
        handled = false;
    }
    // A transfer that went through can still fail here, when Finish returns false; a failed
    // transfer keeps the cause it already has.
    if (success && !handled) {
        outcome.cause = TransferError::Handler;
        outcome.error = flight.handler->failure().empty() ? std::string("Download handler failed to complete")
                                                          : flight.handler->failure();
    }
    if (flight.deliver) {
        // Moving the callback out first releases whatever it captured as soon as this block ends.
        auto deliver = std::move(flight.deliver);
        deliver(std::move(outcome), flight.transfer.TakeResponseHeaders());
    }
}

WebWorker& WebWorker::Instance() {
    // The main-thread queue must outlive the worker, which posts to it until it stops.
    MainThread::IsMainThread();
    static WebWorker s_Worker;
    return s_Worker;
}

WebWorker::WebWorker() {
    EnsureCurlGlobal();
    m_Multi = curl_multi_init();
    curl_multi_setopt(m_Multi, CURLMOPT_MAX_HOST_CONNECTIONS, kMaxConnectionsPerHost);
    // Started last, because Run uses m_Multi at once.
    m_Thread = std::thread([this] { Run(); });
}

WebWorker::~WebWorker() {
    {
        std::lock_guard lock(m_Mutex);
        m_Stop = true;
    }
    curl_multi_wakeup(m_Multi);
    // The join must come before the cleanup: Run uses the multi handle until it returns.
    if (m_Thread.joinable()) m_Thread.join();
    curl_multi_cleanup(m_Multi);
}

void WebWorker::Submit(std::shared_ptr<Flight> flight) {
    {
        std::lock_guard lock(m_Mutex);
        m_Incoming.push_back(std::move(flight));
    }
    curl_multi_wakeup(m_Multi);
}

void WebWorker::WakeForAbort() {
    // The flag is set before the wake-up, so the round that follows finds it.
    m_AbortPending.store(true, std::memory_order_release);
    curl_multi_wakeup(m_Multi);
}

void WebWorker::Run() {
    for (;;) {
        {
            std::lock_guard lock(m_Mutex);
            if (m_Stop) break;
        }
        AddIncoming();
        if (m_AbortPending.exchange(false, std::memory_order_acquire)) RemoveAborted();
        int running = 0;
        curl_multi_perform(m_Multi, &running);
        CollectDone();
        // A wake-up sent while the loop was busy makes this poll return at once, so a flight
        // queued after AddIncoming is picked up without delay.
        curl_multi_poll(m_Multi, nullptr, 0, kIdlePollMs, nullptr);
    }
    // Shutting down: transfers end without a delivery, the main thread is gone or going.
    // Dropping the delivery also lets go of the operation and request it holds.
    for (auto& [easy, flight] : m_Active) {
        curl_multi_remove_handle(m_Multi, easy);
        flight->deliver = nullptr;
    }
    m_Active.clear();
    std::lock_guard lock(m_Mutex);
    for (auto& flight : m_Incoming) flight->deliver = nullptr;
    m_Incoming.clear();
}

void WebWorker::AddIncoming() {
    std::vector<std::shared_ptr<Flight>> incoming;
    {
        std::lock_guard lock(m_Mutex);
        // Swapping keeps the lock short and lets FinishFlight run handler and delivery code
        // without holding the mutex.
        incoming.swap(m_Incoming);
    }
    for (auto& flight : incoming) {
        if (flight->transfer.abortRequested()) {
            FinishFlight(*flight, CURLE_ABORTED_BY_CALLBACK);
            continue;
        }
        CURL* easy = flight->transfer.easy();
        if (curl_multi_add_handle(m_Multi, easy) != CURLM_OK) {
            FinishFlight(*flight, CURLE_FAILED_INIT);
            continue;
        }
        m_Active.emplace(easy, std::move(flight));
    }
}

void WebWorker::RemoveAborted() {
    // Collected first, since Remove erases from m_Active and would invalidate the loop's iterator.
    std::vector<CURL*> aborted;
    for (auto& [easy, flight] : m_Active) {
        if (flight->transfer.abortRequested()) aborted.push_back(easy);
    }
    for (CURL* easy : aborted) Remove(easy, CURLE_ABORTED_BY_CALLBACK);
}

void WebWorker::CollectDone() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m_Multi, &left)) {
        if (msg->msg == CURLMSG_DONE) Remove(msg->easy_handle, msg->data.result);
    }
}

void WebWorker::Remove(CURL* easy, CURLcode code) {
    auto it = m_Active.find(easy);
    if (it == m_Active.end()) return;
    // Holding the flight here keeps its transfer, and so the easy handle, alive until it is
    // detached and finished.
    auto flight = std::move(it->second);
    m_Active.erase(it);
    curl_multi_remove_handle(m_Multi, easy);
    FinishFlight(*flight, code);
}

}  // namespace engine::web::detail
