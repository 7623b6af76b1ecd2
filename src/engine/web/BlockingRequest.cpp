#include "engine/web/BlockingRequest.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace engine::web {

namespace {
constexpr long kMaxPollMs = 1000;
// Beyond this many idle multi handles the rest are freed, with their connections.
constexpr std::size_t kMaxIdleMultis = 16;

// Multi handles between requests. A multi handle keeps the connections its transfers leave
// open, so the next request of any thread that takes it reuses them (keep-alive) instead of
// connecting again. A handle is only ever used by one request at a time: libcurl allows a
// handle to move between threads, never to be used by two at once.
class MultiPool {
public:
    CURLM* Take() {
        {
            std::lock_guard lock(m_Mutex);
            if (!m_Idle.empty()) {
                CURLM* multi = m_Idle.back();
                m_Idle.pop_back();
                return multi;
            }
        }
        return curl_multi_init();
    }
    void Give(CURLM* multi) {
        if (!multi) return;
        {
            std::lock_guard lock(m_Mutex);
            if (m_Idle.size() < kMaxIdleMultis) {
                m_Idle.push_back(multi);
                return;
            }
        }
        curl_multi_cleanup(multi);
    }

private:
    std::mutex m_Mutex;
    std::vector<CURLM*> m_Idle;
};

// Never freed: requests may still end during static clean-up.
MultiPool& Multis() {
    static auto* s_Pool = new MultiPool;
    return *s_Pool;
}
}  // namespace

BlockingRequest::BlockingRequest(std::string url) : BlockingRequest(std::move(url), Options{}) {}

BlockingRequest::BlockingRequest(std::string url, Options options)
    : m_Url(std::move(url)), m_Options(std::move(options)), m_Transfer(*this) {
    detail::EnsureCurlGlobal();
    m_Multi = Multis().Take();
}

BlockingRequest::~BlockingRequest() {
    Stop();
    Multis().Give(m_Multi);
}

bool BlockingRequest::OnResponse(const ResponseInfo& response) {
    m_Status = response.statusCode;
    m_ContentLength = response.contentLength;
    return true;
}

bool BlockingRequest::OnBody(std::span<const std::byte> data) {
    std::size_t room = m_Target.size() - m_TargetFilled;
    std::size_t direct = std::min(room, data.size());
    if (direct > 0) {
        std::memcpy(m_Target.data() + m_TargetFilled, data.data(), direct);
        m_TargetFilled += direct;
    }
    if (direct < data.size()) {
        // Only while no Read is waiting, or its buffer is full: at most one piece.
        m_Overflow.insert(m_Overflow.end(), data.begin() + static_cast<std::ptrdiff_t>(direct), data.end());
    }
    return true;
}

void BlockingRequest::Fail(TransferError cause, std::string error) {
    if (m_Cause == TransferError::None) {
        m_Cause = cause;
        m_Error = std::move(error);
    }
    Stop();
}

void BlockingRequest::Stop() {
    if (m_Attached) {
        curl_multi_remove_handle(m_Multi, m_Transfer.easy());
        m_Attached = false;
    }
    m_Finished = true;
}

void BlockingRequest::Cancel() {
    m_Cancel.store(true, std::memory_order_relaxed);
    m_Transfer.RequestAbort();
    if (m_Multi) curl_multi_wakeup(m_Multi);
}

template <typename Satisfied>
bool BlockingRequest::Pump(Satisfied&& satisfied) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(m_Options.readTimeoutMs > 0 ? m_Options.readTimeoutMs : 0);
    for (;;) {
        if (m_Cancel.load(std::memory_order_relaxed)) {
            Fail(TransferError::Aborted, "Request aborted");
            return false;
        }
        int running = 0;
        curl_multi_perform(m_Multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m_Multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto outcome = m_Transfer.Conclude(msg->data.result, {});
            m_Status = outcome.statusCode;
            if (outcome.cause != TransferError::None) {
                Fail(outcome.cause, std::move(outcome.error));
            } else {
                Stop();
            }
        }
        if (m_Finished) return !failed();
        if (satisfied()) return true;
        auto now = Clock::now();
        if (m_Options.readTimeoutMs > 0 && now >= deadline) {
            Fail(TransferError::Timeout, "Request timeout");
            return false;
        }
        long waitMs = kMaxPollMs;
        if (m_Options.readTimeoutMs > 0) {
            auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1;
            waitMs = std::min<long>(waitMs, static_cast<long>(remaining));
        }
        curl_multi_poll(m_Multi, nullptr, 0, static_cast<int>(waitMs), nullptr);
    }
}

bool BlockingRequest::Open() {
    if (m_Opened) return !failed();
    m_Opened = true;
    detail::TransferOptions options;
    options.url = m_Url;
    options.requestHeaders = m_Options.headers;
    options.connectTimeoutMs = m_Options.connectTimeoutMs;
    options.redirectLimit = m_Options.redirectLimit;
    std::string error;
    if (!m_Multi) {
        Fail(TransferError::Other, "cannot create a transfer");
        return false;
    }
    if (auto cause = m_Transfer.Configure(options, error); cause != TransferError::None) {
        Fail(cause, std::move(error));
        return false;
    }
    if (curl_multi_add_handle(m_Multi, m_Transfer.easy()) != CURLM_OK) {
        Fail(TransferError::Other, "cannot start the transfer");
        return false;
    }
    m_Attached = true;
    Pump([this] { return m_Transfer.responseDelivered(); });
    // A body that broke after the headers still opens: its bytes and then its failure come from Read.
    if (!m_Transfer.responseDelivered()) return false;
    if (m_Status >= 400) {
        Fail(TransferError::HttpStatus,
             m_Transfer.statusLine().empty() ? "HTTP/1.1 " + std::to_string(m_Status) : m_Transfer.statusLine());
        return false;
    }
    return true;
}

std::size_t BlockingRequest::TakeOverflow(std::span<std::byte> buffer) {
    std::size_t available = m_Overflow.size() - m_OverflowRead;
    std::size_t n = std::min(available, buffer.size());
    std::memcpy(buffer.data(), m_Overflow.data() + m_OverflowRead, n);
    m_OverflowRead += n;
    if (m_OverflowRead == m_Overflow.size()) {
        m_Overflow.clear();
        m_OverflowRead = 0;
    }
    return n;
}

std::size_t BlockingRequest::Read(std::span<std::byte> buffer) {
    if (!m_Opened || buffer.empty() || !m_Transfer.responseDelivered()) return 0;
    if (m_OverflowRead < m_Overflow.size()) {
        auto n = TakeOverflow(buffer);
        m_Delivered += static_cast<std::int64_t>(n);
        return n;
    }
    if (m_Finished) return 0;
    m_Target = buffer;
    m_TargetFilled = 0;
    Pump([this] { return m_TargetFilled > 0; });
    std::size_t n = m_TargetFilled;
    m_Target = {};
    m_TargetFilled = 0;
    m_Delivered += static_cast<std::int64_t>(n);
    // Bytes that arrived before a failure are still the caller's; the failure shows next.
    return n;
}

}  // namespace engine::web
