#pragma once
// An HTTP(S) GET that runs off the main thread and reports back on it. Other schemes
// (file:// included) fail at once as a connection error "Unsupported protocol".
//
//   auto request = engine::web::WebRequest::Get(url);
//   request->SetRequestHeader("Range", "bytes=100-");
//   request->timeout = 10;
//   auto op = request->SendWebRequest();
//   op->AddCompleted([](engine::web::WebRequestAsyncOperation& done) { ... });
//
// The transfer runs on the web worker thread; its completion is posted to the main thread
// (engine::MainThread::Post), so result, responseCode, error and the completed event are
// only ever seen there, never inside SendWebRequest. A request in flight keeps itself alive
// until its completion is delivered.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/web/DownloadHandler.h"
#include "engine/web/HttpHeaders.h"
#include "engine/web/WebResult.h"

namespace engine::web {

class WebRequest;
namespace detail {
struct Flight;
}

class WebRequestAsyncOperation : public std::enable_shared_from_this<WebRequestAsyncOperation> {
public:
    using CompletedHandler = Delegate<void(WebRequestAsyncOperation&)>;

    explicit WebRequestAsyncOperation(std::shared_ptr<WebRequest> request) : m_Request(std::move(request)) {}

    bool isDone() const;
    // 0 to 1; 1 once done.
    float progress() const;
    const std::shared_ptr<WebRequest>& webRequest() const { return m_Request; }

    // Main thread. The handler runs on the main thread once the request is done; on an
    // operation that is already done the call is posted, so it runs after this call returns.
    void AddCompleted(CompletedHandler handler);
    // Removes a handler that has not been called yet (one posted to a done operation stays).
    bool RemoveCompleted(const CompletedHandler& handler) { return m_Completed.Remove(handler); }

private:
    friend class WebRequest;
    void RaiseCompleted();

    std::shared_ptr<WebRequest> m_Request;
    Event<WebRequestAsyncOperation&> m_Completed;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static constexpr int kDefaultRedirectLimit = 32;
    static constexpr int kDefaultConnectTimeout = 30;

    // A GET whose body goes to a DownloadHandlerBuffer with the default cap.
    static std::shared_ptr<WebRequest> Get(std::string url);
    static std::shared_ptr<WebRequest> Get(std::string url, std::shared_ptr<DownloadHandler> handler);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Read when the request is sent.
    std::string url;
    int timeout = 0;  // seconds for the whole request; 0: none
    int connectTimeout = kDefaultConnectTimeout;  // seconds; 0: libcurl's default
    int redirectLimit = kDefaultRedirectLimit;  // 0: any redirect fails the request
    void SetRequestHeader(std::string name, std::string value) { m_RequestHeaders.Set(std::move(name), std::move(value)); }
    std::string_view GetRequestHeader(std::string_view name) const { return m_RequestHeaders.Get(name); }
    void SetDownloadHandler(std::shared_ptr<DownloadHandler> handler) { m_Handler = std::move(handler); }

    DownloadHandler* downloadHandler() const { return m_Handler.get(); }
    template <typename T>
    T* downloadHandlerAs() const {
        return dynamic_cast<T*>(m_Handler.get());
    }

    // Main thread. Sends once; a second call returns the same operation.
    std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
    // Main thread. Stops a request in flight: it completes as a connection error
    // "Request aborted". Does nothing before sending or after completion.
    void Abort();

    // Main thread, final once isDone.
    bool isDone() const { return m_Done; }
    Result result() const { return m_Result; }
    TransferError transferError() const { return m_Cause; }
    long responseCode() const { return m_ResponseCode; }
    const std::string& error() const { return m_Error; }
    std::string_view GetResponseHeader(std::string_view name) const { return m_ResponseHeaders.Get(name); }
    const HttpHeaders& responseHeaders() const { return m_ResponseHeaders; }

    // Body bytes received so far, and the share of the announced length (0 while unknown).
    std::uint64_t downloadedBytes() const;
    // The body length the server announced; -1 while unknown or when it gave none.
    std::int64_t expectedBytes() const;
    float downloadProgress() const;

private:
    WebRequest() = default;
    void Complete(TransferError cause, long status, std::string error, HttpHeaders headers);

    HttpHeaders m_RequestHeaders;
    std::shared_ptr<DownloadHandler> m_Handler;
    std::weak_ptr<WebRequestAsyncOperation> m_Operation;
    std::shared_ptr<detail::Flight> m_Flight;
    bool m_Sent = false;
    bool m_Done = false;
    Result m_Result = Result::InProgress;
    TransferError m_Cause = TransferError::None;
    long m_ResponseCode = 0;
    std::string m_Error;
    HttpHeaders m_ResponseHeaders;
    std::uint64_t m_FinalBytes = 0;
    std::int64_t m_FinalExpected = -1;
};

}  // namespace engine::web
