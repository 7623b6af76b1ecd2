/*
 * Carries a GET from the main thread to the web worker and back. SendWebRequest packs the options
 * and handler into a flight and submits it; the flight's deliver callback posts Complete and then
 * RaiseCompleted to the main thread. Complete stores the results before the handlers run. While
 * the transfer runs, progress is read from the flight, afterwards from saved totals.
 */
#include "engine/web/WebRequest.h"

#include "engine/core/MainThread.h"
#include "engine/web/DownloadHandlerBuffer.h"
#include "engine/web/WebWorker.h"

namespace engine::web {

bool WebRequestAsyncOperation::isDone() const { return m_Request->isDone(); }

float WebRequestAsyncOperation::progress() const { return m_Request->isDone() ? 1.0f : m_Request->downloadProgress(); }

void WebRequestAsyncOperation::AddCompleted(CompletedHandler handler) {
    if (!handler) return;
    if (!m_Request->isDone()) {
        m_Completed.Add(std::move(handler));
        return;
    }
    // Already done: still never inside the subscribing call.
    MainThread::Post([self = shared_from_this(), handler = std::move(handler)] { handler(*self); });
}

void WebRequestAsyncOperation::RaiseCompleted() {
    // The list is moved out first, so a handler that calls back into the operation does not touch
    // the list being invoked.
    auto handlers = std::move(m_Completed);
    m_Completed.Clear();
    handlers.Invoke(*this);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    return Get(std::move(url), std::make_shared<DownloadHandlerBuffer>());
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, std::shared_ptr<DownloadHandler> handler) {
    std::shared_ptr<WebRequest> request(new WebRequest());
    request->url = std::move(url);
    request->m_Handler = std::move(handler);
    return request;
}

WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
    if (m_Sent) {
        // m_Operation is weak because the operation already owns the request. The pending
        // completion keeps the operation alive, so the lock fails only once the request is done; a
        // new operation then serves, since AddCompleted posts its handlers.
        if (auto op = m_Operation.lock()) return op;
        return std::make_shared<WebRequestAsyncOperation>(shared_from_this());
    }
    m_Sent = true;
    if (!m_Handler) m_Handler = std::make_shared<DownloadHandlerBuffer>();
    auto op = std::make_shared<WebRequestAsyncOperation>(shared_from_this());
    m_Operation = op;

    auto flight = std::make_shared<detail::Flight>(m_Handler);
    // The posted completion holds the operation, and through it this request, until delivered.
    flight->deliver = [op](detail::TransferOutcome outcome, HttpHeaders headers) {
        MainThread::Post([op, outcome = std::move(outcome), headers = std::move(headers)]() mutable {
            op->webRequest()->Complete(outcome.cause, outcome.statusCode, std::move(outcome.error), std::move(headers));
            op->RaiseCompleted();
        });
    };

    detail::TransferOptions options;
    options.url = url;
    options.requestHeaders = m_RequestHeaders;
    // Widened before multiplying, so the product is computed as long: 10 seconds become 10000 ms.
    // Zero and negative values both become 0.
    options.timeoutMs = timeout > 0 ? static_cast<long>(timeout) * 1000 : 0;
    options.connectTimeoutMs = connectTimeout > 0 ? static_cast<long>(connectTimeout) * 1000 : 0;
    options.redirectLimit = redirectLimit;
    std::string error;
    if (auto cause = flight->transfer.Configure(options, error); cause != TransferError::None) {
        // The worker never sees this flight, so the handler is finished here. The error still goes
        // through deliver, which posts it, so the caller can subscribe before it arrives.
        m_Handler->Finish(false);
        auto deliver = std::move(flight->deliver);
        deliver({cause, 0, std::move(error)}, {});
        return op;
    }
    m_Flight = flight;
    detail::WebWorker::Instance().Submit(std::move(flight));
    return op;
}

void WebRequest::Abort() {
    if (!m_Flight || m_Done) return;
    // The request is not completed here; its outcome still arrives through deliver. The abort is
    // recorded before the worker is woken to look for it.
    m_Flight->transfer.RequestAbort();
    detail::WebWorker::Instance().WakeForAbort();
}

std::uint64_t WebRequest::downloadedBytes() const {
    if (m_Flight) return static_cast<std::uint64_t>(m_Flight->transfer.receivedBytes());
    return m_FinalBytes;
}

std::int64_t WebRequest::expectedBytes() const {
    return m_Flight ? m_Flight->transfer.expectedBytes() : m_FinalExpected;
}

float WebRequest::downloadProgress() const {
    if (m_Done) return 1.0f;
    if (!m_Flight) return 0.0f;
    auto expected = m_Flight->transfer.expectedBytes();
    // Covers both an unknown length of -1 and a zero length, which would otherwise be a divisor.
    // With 512 of 2048 bytes received the result is 0.25.
    if (expected <= 0) return 0.0f;
    auto received = m_Flight->transfer.receivedBytes();
    return received >= expected ? 1.0f : static_cast<float>(static_cast<double>(received) / static_cast<double>(expected));
}

void WebRequest::Complete(TransferError cause, long status, std::string error, HttpHeaders headers) {
    if (m_Flight) {
        m_FinalBytes = static_cast<std::uint64_t>(m_Flight->transfer.receivedBytes());
        m_FinalExpected = m_Flight->transfer.expectedBytes();
    }
    // The totals are saved first because they live in the flight. Letting go of it also breaks the
    // ownership loop from request to flight to deliver to operation and back.
    m_Flight.reset();
    // Runs only after a clean transfer and before m_Done is set, so the handler's main-thread work
    // still sees an unfinished request. Its failure replaces the success, while the HTTP status is
    // kept.
    if (cause == TransferError::None && m_Handler && !m_Handler->FinishOnMainThread()) {
        cause = TransferError::Handler;
        error = m_Handler->failure().empty() ? std::string("Download handler failed to complete") : m_Handler->failure();
    }
    m_Cause = cause;
    m_Result = ResultOf(cause);
    m_ResponseCode = status;
    m_Error = std::move(error);
    m_ResponseHeaders = std::move(headers);
    m_Done = true;
}

}  // namespace engine::web
