/*
 * Drives one libcurl easy handle from set-up to a classified outcome. Configure checks the URL and
 * headers and registers the callbacks; while the owner runs the transfer, OnHeader collects the
 * headers of the latest response and OnWrite passes body pieces to the sink, after announcing the
 * response once. Conclude comes last and turns the curl code, the HTTP status, an abort or a sink
 * refusal into one TransferOutcome. The callbacks and Conclude share plain members, so they rely
 * on one driving thread at a time; only the abort flag and the byte counters are atomic.
 */
#include "engine/web/CurlTransfer.h"

#include <mutex>

#include "engine/core/Format.h"

namespace engine::web::detail {

namespace {

// Only the web: a catalog, a server reply or a script must never make a transfer read a
// local file or speak another protocol, neither directly nor through a redirect.
constexpr const char* kProtocols = "http,https";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && HeaderNameEquals(s.substr(0, prefix.size()), prefix);
}

// A line break or NUL in a header would let a caller's text forge more headers.
bool IsSafeHeader(std::string_view name, std::string_view value) {
    // The explicit length 3 keeps the NUL in the set; without it the view would end before it.
    constexpr std::string_view kBreaks("\r\n\0", 3);
    return !name.empty() && name.find_first_of(kBreaks) == std::string_view::npos &&
           name.find_first_of(": \t") == std::string_view::npos && value.find_first_of(kBreaks) == std::string_view::npos;
}

// Reduces libcurl's codes to the causes callers can tell apart; a code not listed becomes Other,
// and Conclude still gives its text.
TransferError CauseOf(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return TransferError::NameResolution;
        case CURLE_COULDNT_CONNECT:
        case CURLE_FILE_COULDNT_READ_FILE:
        case CURLE_REMOTE_FILE_NOT_FOUND: return TransferError::Connect;
        case CURLE_SEND_ERROR: return TransferError::Send;
        case CURLE_RECV_ERROR:
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_WEIRD_SERVER_REPLY: return TransferError::Receive;
        case CURLE_OPERATION_TIMEDOUT: return TransferError::Timeout;
        case CURLE_TOO_MANY_REDIRECTS: return TransferError::Redirect;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return TransferError::Unsupported;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS: return TransferError::Tls;
        case CURLE_ABORTED_BY_CALLBACK: return TransferError::Aborted;
        default: return TransferError::Other;
    }
}

// These causes get the same words whatever libcurl reports, matching the texts BlockingRequest
// uses for its own time-out and abort. An empty result tells Conclude to use libcurl's text.
std::string_view FixedTextOf(TransferError cause) {
    switch (cause) {
        case TransferError::Timeout: return "Request timeout";
        case TransferError::Redirect: return "Redirect limit exceeded";
        case TransferError::Aborted: return "Request aborted";
        default: return {};
    }
}

}  // namespace

void EnsureCurlGlobal() {
    static std::once_flag s_Once;
    std::call_once(s_Once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsAllowedUrl(std::string_view url) {
    return StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
}

CurlTransfer::CurlTransfer(TransferSink& sink) : m_Sink(sink) {
    EnsureCurlGlobal();
    m_Easy = curl_easy_init();
}

CurlTransfer::~CurlTransfer() {
    if (m_Easy) curl_easy_cleanup(m_Easy);
    if (m_HeaderList) curl_slist_free_all(m_HeaderList);
}

TransferError CurlTransfer::Configure(const TransferOptions& options, std::string& error) {
    if (!m_Easy) {
        error = "cannot create a transfer";
        return TransferError::Other;
    }
    if (!IsAllowedUrl(options.url)) {
        error = Format("Unsupported protocol: {0}", options.url.substr(0, options.url.find(':')));
        return TransferError::Unsupported;
    }
    // All headers are checked before the first is appended, so a refused one leaves the list
    // unbuilt.
    for (const auto& [name, value] : options.requestHeaders.entries()) {
        if (!IsSafeHeader(name, value)) {
            error = Format("invalid request header '{0}'", name);
            return TransferError::Other;
        }
    }
    for (const auto& [name, value] : options.requestHeaders.entries()) {
        // "Name;" sends a header with an empty value; "Name:" would remove it.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        m_HeaderList = curl_slist_append(m_HeaderList, line.c_str());
    }
    CURL* e = m_Easy;
    curl_easy_setopt(e, CURLOPT_URL, options.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    // libcurl reads -1 as no limit, so a negative limit is raised to 0, which fails at the first
    // redirect.
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(options.redirectLimit < 0 ? 0 : options.redirectLimit));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps libcurl from using signals for time-outs, which would disturb other threads of the
    // process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.timeoutMs > 0 ? options.timeoutMs : 0L);
    // Unlike the whole-request time-out above, where 0 means no limit, 0 here selects libcurl's
    // built-in connect time-out.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs > 0 ? options.connectTimeoutMs : 0L);
    // libcurl keeps the pointer and does not copy the list, so it must live as long as the
    // transfer; the destructor frees it after the easy handle.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, m_HeaderList);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, m_ErrorBuffer);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_PRIVATE, this);
    return TransferError::None;
}

// libcurl calls this once per header line. Returning a count other than the bytes given ends the
// transfer, which is how an abort takes effect here.
std::size_t CurlTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    std::size_t bytes = size * count;
    if (t->abortRequested()) return 0;
    std::string_view line(data, bytes);
    if (StartsWithNoCase(line, "HTTP/")) {
        // A new response (after a redirect): its headers replace the previous ones.
        t->m_StatusLine = std::string(Trim(line));
        t->m_ResponseHeaders.Clear();
        return bytes;
    }
    auto colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0) {
        t->m_ResponseHeaders.Add(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    }
    return bytes;
}

bool CurlTransfer::DeliverResponse() {
    // Set before the sink is called, so a sink that refuses or throws is not asked a second time
    // by Conclude.
    m_ResponseDelivered = true;
    curl_easy_getinfo(m_Easy, CURLINFO_RESPONSE_CODE, &m_Status);
    curl_off_t length = -1;
    curl_easy_getinfo(m_Easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    m_Expected.store(length, std::memory_order_relaxed);
    ResponseInfo info{m_Status, static_cast<std::int64_t>(length), &m_ResponseHeaders};
    bool accepted = false;
    // An exception must not unwind through libcurl's C frames, so it counts as a refusal.
    try {
        accepted = m_Sink.OnResponse(info);
    } catch (...) {
        accepted = false;
    }
    if (!accepted) m_SinkRefused = true;
    return accepted;
}

std::size_t CurlTransfer::OnWrite(char* data, std::size_t size, std::size_t count, void* self) {
    auto* t = static_cast<CurlTransfer*>(self);
    std::size_t bytes = size * count;
    if (t->abortRequested()) return 0;
    // The first body piece announces the response, so OnResponse comes before any OnBody.
    // Returning 0 for a non-empty piece makes libcurl end with CURLE_WRITE_ERROR.
    if (!t->m_ResponseDelivered && !t->DeliverResponse()) return 0;
    bool accepted = false;
    try {
        accepted = t->m_Sink.OnBody({reinterpret_cast<const std::byte*>(data), bytes});
    } catch (...) {
        accepted = false;
    }
    if (!accepted) {
        t->m_SinkRefused = true;
        return 0;
    }
    // Counted only once the sink has accepted the piece, so a refused piece is not in
    // receivedBytes.
    t->m_Received.fetch_add(static_cast<std::int64_t>(bytes), std::memory_order_relaxed);
    return bytes;
}

TransferOutcome CurlTransfer::Conclude(CURLcode code, std::string_view sinkFailure) {
    TransferOutcome out;
    // Tested first because an abort stops the callbacks by a short return, which libcurl reports
    // as a write error; that would otherwise be described as such.
    if (abortRequested()) {
        curl_easy_getinfo(m_Easy, CURLINFO_RESPONSE_CODE, &m_Status);
        out.statusCode = m_Status;
        out.cause = TransferError::Aborted;
        out.error = "Request aborted";
        return out;
    }
    // Without body bytes OnWrite never ran, so the sink hears of the response here. A refusal at
    // this point leaves code at CURLE_OK, which is why sinkStopped accepts that code too.
    if (code == CURLE_OK && !m_ResponseDelivered) DeliverResponse();
    curl_easy_getinfo(m_Easy, CURLINFO_RESPONSE_CODE, &m_Status);
    out.statusCode = m_Status;
    bool sinkStopped = m_SinkRefused && (code == CURLE_OK || code == CURLE_WRITE_ERROR);
    // An error status outranks a sink refusal: a 404 whose body the sink refused is HttpStatus,
    // not Handler. A 404 whose connection broke midway keeps the network cause from CauseOf.
    if ((code == CURLE_OK || sinkStopped) && m_Status >= 400) {
        out.cause = TransferError::HttpStatus;
        out.error = m_StatusLine.empty() ? Format("HTTP/1.1 {0}", m_Status) : m_StatusLine;
    } else if (sinkStopped) {
        out.cause = TransferError::Handler;
        out.error = sinkFailure.empty() ? std::string("Download handler refused the data") : std::string(sinkFailure);
    } else if (code != CURLE_OK) {
        out.cause = CauseOf(code);
        auto fixed = FixedTextOf(out.cause);
        if (!fixed.empty()) {
            // The text goes from fixed words, to the detail in m_ErrorBuffer, to libcurl's general
            // description, so a failure does not end without a message.
            out.error = std::string(fixed);
        } else if (m_ErrorBuffer[0] != '\0') {
            out.error = std::string(Trim(m_ErrorBuffer));
        } else {
            out.error = curl_easy_strerror(code);
        }
    }
    return out;
}

}  // namespace engine::web::detail
