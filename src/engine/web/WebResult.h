#pragma once
// Outcome kinds of a web request.
#include <string_view>

namespace engine::web {

// What the caller branches on, in the four kinds a game script knows.
enum class Result { InProgress = 0, Success = 1, ConnectionError = 2, ProtocolError = 3, DataProcessingError = 4 };

// The finer cause behind a failed result, for callers that decide whether a retry is worth it
// or that report a failure number of their own.
enum class TransferError {
    None = 0,
    NameResolution,  // the host name did not resolve
    Connect,         // no connection (refused, unreachable, missing file)
    Send,            // the request could not be sent
    Receive,         // the connection broke or closed before the whole body arrived
    Timeout,         // the whole-request, connect or per-read time-out passed
    Redirect,        // more redirects than allowed
    Unsupported,     // a scheme other than http, https or file, also on a redirect
    Tls,             // the server's certificate or the secure channel failed
    HttpStatus,      // the server answered with status 400 or above
    Aborted,         // the caller aborted or cancelled
    Handler,         // the download handler refused or failed (cap, disk)
    Other,
};

std::string_view ResultName(Result result);
std::string_view TransferErrorName(TransferError error);

// The kind a cause reports as.
Result ResultOf(TransferError error);

}  // namespace engine::web
