#pragma once
// The web worker: one thread driving one libcurl multi handle for every async request.
// One multi handle multiplexes any number of transfers on one thread without a thread per
// request, and reuses connections between them; completions go to the main thread anyway,
// so a pool would only add hand-offs. Handlers run here, so their work per piece must stay
// short (a buffer append or a file write).
#include <curl/curl.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/web/CurlTransfer.h"

namespace engine::web::detail {

// One request in flight: the transfer and where its body goes.
struct Flight final : TransferSink {
    explicit Flight(std::shared_ptr<DownloadHandler> h) : handler(std::move(h)), transfer(*this) {}
    bool OnResponse(const ResponseInfo& response) override { return handler->ReceiveResponse(response); }
    bool OnBody(std::span<const std::byte> data) override { return handler->ReceiveData(data); }

    std::shared_ptr<DownloadHandler> handler;
    CurlTransfer transfer;
    // Called once on the worker with the final outcome; posts it to the main thread.
    std::function<void(TransferOutcome, HttpHeaders)> deliver;
};

// Runs the handler's end step and hands the outcome on.
void FinishFlight(Flight& flight, CURLcode code);

class WebWorker {
public:
    static WebWorker& Instance();
    ~WebWorker();

    void Submit(std::shared_ptr<Flight> flight);
    // Any thread: look at abort requests now.
    void WakeForAbort();

private:
    WebWorker();
    void Run();
    void AddIncoming();
    void RemoveAborted();
    void CollectDone();
    void Remove(CURL* easy, CURLcode code);

    CURLM* m_Multi = nullptr;
    std::mutex m_Mutex;
    std::vector<std::shared_ptr<Flight>> m_Incoming;
    bool m_Stop = false;
    std::atomic<bool> m_AbortPending{false};
    std::unordered_map<CURL*, std::shared_ptr<Flight>> m_Active;  // worker thread only
    std::thread m_Thread;
};

}  // namespace engine::web::detail
