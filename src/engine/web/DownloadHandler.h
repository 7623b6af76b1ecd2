#pragma once
// The receiving end of a web request. The transfer calls a handler on the web worker
// thread, in this order: ReceiveResponse once (before any body byte, or at the end when
// the body is empty), ReceiveData for each piece of the body, CompleteContent once.
// The request's owner reads the handler on the main thread after completion.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <string_view>

#include "engine/web/HttpHeaders.h"

namespace engine::web {

struct ResponseInfo {
    long statusCode = 0;
    std::int64_t contentLength = -1;  // -1 when the server announced none
    const HttpHeaders* headers = nullptr;

    std::string_view GetHeader(std::string_view name) const { return headers ? headers->Get(name) : std::string_view{}; }
    bool IsErrorStatus() const { return statusCode >= 400; }
    // A body worth keeping.
    bool IsSuccessStatus() const { return statusCode >= 200 && statusCode < 300; }
};

class DownloadHandler {
public:
    virtual ~DownloadHandler() = default;

    // False refuses the body: the transfer stops. A refused error status still reports
    // as a protocol error; any other refusal as a data-processing error with failure().
    virtual bool ReceiveResponse(const ResponseInfo&) { return true; }
    // False stops the transfer as a data-processing error with failure().
    virtual bool ReceiveData(std::span<const std::byte> data) = 0;
    // success: the whole body arrived and the status is below 400. False turns a
    // successful transfer into a data-processing error (a rename that failed).
    virtual bool CompleteContent(bool success) { (void)success; return true; }
    // Main thread, after a transfer that CompleteContent accepted, before the request reports
    // done: work that must not run on the worker (making engine objects). False fails the
    // request as a data-processing error with failure().
    virtual bool CompleteOnMainThread() { return true; }

    // Why the handler refused or failed; empty when it did not.
    const std::string& failure() const { return m_Failure; }
    // Main thread, after completion: true once CompleteContent ran with success.
    bool isDone() const { return m_Done; }

protected:
    bool Fail(std::string text) {
        if (m_Failure.empty()) m_Failure = std::move(text);
        return false;
    }

public:
    // Called by the transfer: runs CompleteContent and records the outcome.
    bool Finish(bool success) {
        bool ok = CompleteContent(success);
        m_Done = success && ok;
        return ok;
    }
    // Called by the request on the main thread: runs CompleteOnMainThread.
    bool FinishOnMainThread() {
        bool ok = false;
        try {
            ok = CompleteOnMainThread();
        } catch (const std::exception& e) {
            Fail(e.what());
        }
        if (!ok) m_Done = false;
        return ok;
    }

private:
    std::string m_Failure;
    bool m_Done = false;
};

}  // namespace engine::web
