#pragma once
// One libcurl easy handle set up the way every request of the engine needs it: allowed
// schemes (also on redirects), verified TLS, time-outs, redirect limit, request headers,
// response headers and status captured, the body passed to a sink. Shared by the async
// requests and the blocking reader; not part of the public surface.
#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/web/DownloadHandler.h"
#include "engine/web/HttpHeaders.h"
#include "engine/web/WebResult.h"

namespace engine::web::detail {

struct TransferOptions {
    std::string url;
    HttpHeaders requestHeaders;
    long timeoutMs = 0;  // whole request; 0: none
    long connectTimeoutMs = 30000;
    int redirectLimit = 32;
};

class TransferSink {
public:
    virtual ~TransferSink() = default;
    virtual bool OnResponse(const ResponseInfo& response) = 0;
    virtual bool OnBody(std::span<const std::byte> data) = 0;
};

struct TransferOutcome {
    TransferError cause = TransferError::None;
    long statusCode = 0;
    std::string error;
    Result result() const { return ResultOf(cause); }
};

// Only http and https, for the first request and every redirect.
bool IsAllowedUrl(std::string_view url);

class CurlTransfer {
public:
    explicit CurlTransfer(TransferSink& sink);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    // The cause with error when the handle cannot be set up (a URL of another scheme, a
    // header that would break the request apart); None when it is ready.
    TransferError Configure(const TransferOptions& options, std::string& error);
    CURL* easy() const { return m_Easy; }

    // Any thread: the next callback stops the transfer.
    void RequestAbort() { m_Abort.store(true, std::memory_order_relaxed); }
    bool abortRequested() const { return m_Abort.load(std::memory_order_relaxed); }

    // Any thread.
    std::int64_t receivedBytes() const { return m_Received.load(std::memory_order_relaxed); }
    std::int64_t expectedBytes() const { return m_Expected.load(std::memory_order_relaxed); }

    // The thread that drove the transfer, once it ended with code. Delivers the response to
    // the sink first when the body was empty. sinkFailure explains a refusal of the sink.
    TransferOutcome Conclude(CURLcode code, std::string_view sinkFailure);

    bool responseDelivered() const { return m_ResponseDelivered; }
    long statusCode() const { return m_Status; }
    const std::string& statusLine() const { return m_StatusLine; }
    const HttpHeaders& responseHeaders() const { return m_ResponseHeaders; }
    HttpHeaders TakeResponseHeaders() { return std::move(m_ResponseHeaders); }

private:
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnWrite(char* data, std::size_t size, std::size_t count, void* self);
    bool DeliverResponse();

    TransferSink& m_Sink;
    CURL* m_Easy = nullptr;
    curl_slist* m_HeaderList = nullptr;
    char m_ErrorBuffer[CURL_ERROR_SIZE] = {};
    std::string m_StatusLine;
    HttpHeaders m_ResponseHeaders;
    long m_Status = 0;
    bool m_ResponseDelivered = false;
    bool m_SinkRefused = false;
    std::atomic<bool> m_Abort{false};
    std::atomic<std::int64_t> m_Received{0};
    std::atomic<std::int64_t> m_Expected{-1};
};

// Process-wide libcurl set-up, run once before the first handle.
void EnsureCurlGlobal();


}  // namespace engine::web::detail
