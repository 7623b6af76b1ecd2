#include "startup/remote/DownloadResult.h"

#include <utility>

namespace Corvane::Addressable {

using engine::web::TransferError;

namespace {
constexpr std::pair<TransferError, DownloadCode> kCodes[] = {
    {TransferError::None, DownloadCode::Success},
    {TransferError::NameResolution, DownloadCode::NameResolutionFailure},
    {TransferError::Connect, DownloadCode::ConnectFailure},
    {TransferError::Send, DownloadCode::SendFailure},
    {TransferError::Receive, DownloadCode::ReceiveFailure},
    {TransferError::Timeout, DownloadCode::Timeout},
    // Too many redirects: the server's answers break the protocol the client follows.
    {TransferError::Redirect, DownloadCode::ServerProtocolViolation},
    {TransferError::Unsupported, DownloadCode::UnknownError},
    {TransferError::Tls, DownloadCode::SecureChannelFailure},
    {TransferError::HttpStatus, DownloadCode::ProtocolError},
    {TransferError::Aborted, DownloadCode::RequestCanceled},
    {TransferError::Handler, DownloadCode::UnknownError},
    {TransferError::Other, DownloadCode::UnknownError},
};
}  // namespace

DownloadCode DownloadCodeOf(TransferError cause) {
    for (const auto& [from, to] : kCodes)
        if (from == cause) return to;
    return DownloadCode::UnknownError;
}

}  // namespace Corvane::Addressable
