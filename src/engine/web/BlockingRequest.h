#pragma once
// A GET for worker threads: Open blocks until the response headers are in, Read blocks
// for the next piece of the body, each wait bounded by the read time-out. Nothing is
// buffered beyond one piece that did not fit the caller's buffer, so a slow reader keeps
// memory flat. Cancel may be called from any thread and ends a blocked call soon.
//
//   engine::web::BlockingRequest get(url, {.readTimeoutMs = 100000});
//   if (!get.Open()) return Fail(get.cause(), get.error());
//   while (auto n = get.Read(buffer)) file.write(buffer.data(), n);
//   if (get.failed()) ...
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/web/CurlTransfer.h"
#include "engine/web/HttpHeaders.h"
#include "engine/web/WebResult.h"

namespace engine::web {

class BlockingRequest final : private detail::TransferSink {
public:
    struct Options {
        HttpHeaders headers;
        long connectTimeoutMs = 30000;
        // How long Open waits for the headers and each Read for its next bytes.
        long readTimeoutMs = 100000;
        int redirectLimit = 32;
    };

    explicit BlockingRequest(std::string url);
    BlockingRequest(std::string url, Options options);
    ~BlockingRequest() override;
    BlockingRequest(const BlockingRequest&) = delete;
    BlockingRequest& operator=(const BlockingRequest&) = delete;

    // True once the response headers arrived with a status below 400. False on failure (an
    // error status counts as one: cause HttpStatus, statusCode set). A body that fails after
    // the headers still opens; its failure shows when Read has returned the bytes before it.
    bool Open();
    // Up to buffer.size() bytes; 0 at the end of the body or on failure (see failed()).
    // A body shorter than its Content-Length ends as a Receive failure.
    std::size_t Read(std::span<std::byte> buffer);
    // Any thread.
    void Cancel();

    bool failed() const { return m_Cause != TransferError::None; }
    TransferError cause() const { return m_Cause; }
    Result result() const { return m_Finished || failed() ? ResultOf(m_Cause) : Result::InProgress; }
    const std::string& error() const { return m_Error; }
    long statusCode() const { return m_Status; }
    // -1 when the server announced none.
    std::int64_t contentLength() const { return m_ContentLength; }
    std::string_view GetResponseHeader(std::string_view name) const { return m_Transfer.responseHeaders().Get(name); }
    std::int64_t receivedBytes() const { return m_Delivered; }

private:
    using Clock = std::chrono::steady_clock;

    bool OnResponse(const ResponseInfo& response) override;
    bool OnBody(std::span<const std::byte> data) override;

    template <typename Satisfied>
    bool Pump(Satisfied&& satisfied);
    void Fail(TransferError cause, std::string error);
    void Stop();
    std::size_t TakeOverflow(std::span<std::byte> buffer);

    std::string m_Url;
    Options m_Options;
    CURLM* m_Multi = nullptr;
    detail::CurlTransfer m_Transfer;
    bool m_Attached = false;
    bool m_Opened = false;
    bool m_Finished = false;
    std::atomic<bool> m_Cancel{false};
    TransferError m_Cause = TransferError::None;
    std::string m_Error;
    long m_Status = 0;
    std::int64_t m_ContentLength = -1;
    std::int64_t m_Delivered = 0;
    std::span<std::byte> m_Target;
    std::size_t m_TargetFilled = 0;
    std::vector<std::byte> m_Overflow;
    std::size_t m_OverflowRead = 0;
};

}  // namespace engine::web
