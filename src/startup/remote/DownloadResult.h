#pragma once
// The outcome of one remote file download: a code (0 success, 1 to 20 the web client's failure
// numbers, 21 cancelled by the client), its text and the file's address.
#include <string>

#include "engine/web/WebResult.h"

namespace Corvane::Addressable {

enum class DownloadCode : int {
    Success = 0,
    NameResolutionFailure = 1,
    ConnectFailure = 2,
    ReceiveFailure = 3,
    SendFailure = 4,
    PipelineFailure = 5,
    RequestCanceled = 6,
    ProtocolError = 7,
    ConnectionClosed = 8,
    TrustFailure = 9,
    SecureChannelFailure = 10,
    ServerProtocolViolation = 11,
    KeepAliveFailure = 12,
    Pending = 13,
    Timeout = 14,
    ProxyNameResolutionFailure = 15,
    UnknownError = 16,
    MessageLengthLimitExceeded = 17,
    CacheEntryNotFound = 18,
    RequestProhibitedByCachePolicy = 19,
    RequestProhibitedByProxy = 20,
    UserCancel = 21,
};

struct DownloadResult {
    int Code = 0;
    std::string Error;
    std::string Url;
    bool Successed() const { return Code == 0; }
};

// The code a failure cause of the web layer reports as; the one place that maps them.
DownloadCode DownloadCodeOf(engine::web::TransferError cause);

}  // namespace Corvane::Addressable
