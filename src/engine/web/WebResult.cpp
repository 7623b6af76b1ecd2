/*
 * Turns the result enums into text and reduces the detailed transfer error to the coarse result
 * that a finished request reports. The names are string literals, so the returned views stay valid
 * for the whole run.
 */
#include "engine/web/WebResult.h"

namespace engine::web {

std::string_view ResultName(Result result) {
    switch (result) {
        case Result::InProgress: return "InProgress";
        case Result::Success: return "Success";
        case Result::ConnectionError: return "ConnectionError";
        case Result::ProtocolError: return "ProtocolError";
        case Result::DataProcessingError: return "DataProcessingError";
    }
    // Reached only by a value with no case above, such as one cast from an integer.
    return "Unknown";
}

std::string_view TransferErrorName(TransferError error) {
    switch (error) {
        case TransferError::None: return "None";
        case TransferError::NameResolution: return "NameResolution";
        case TransferError::Connect: return "Connect";
        case TransferError::Send: return "Send";
        case TransferError::Receive: return "Receive";
        case TransferError::Timeout: return "Timeout";
        case TransferError::Redirect: return "Redirect";
        case TransferError::Unsupported: return "Unsupported";
        case TransferError::Tls: return "Tls";
        case TransferError::HttpStatus: return "HttpStatus";
        case TransferError::Aborted: return "Aborted";
        case TransferError::Handler: return "Handler";
        case TransferError::Other: return "Other";
    }
    return "Unknown";
}

Result ResultOf(TransferError error) {
    switch (error) {
        case TransferError::None: return Result::Success;
        case TransferError::HttpStatus: return Result::ProtocolError;
        case TransferError::Handler: return Result::DataProcessingError;
        // Timeouts, aborts, redirect and TLS failures all land here, as does any new enumerator
        // until it gets its own case. InProgress is never returned, since this maps finished
        // transfers.
        default: return Result::ConnectionError;
    }
}

}  // namespace engine::web
