/*
 * Collects the body in a vector and enforces the byte cap twice: on the announced length before
 * any data, and on each piece as it arrives, since the length may be unknown.
 */
#include "engine/web/DownloadHandlerBuffer.h"

#include "engine/core/Format.h"

namespace engine::web {

namespace {
// Reserving what the server announces is fine below this; above it, grow as bytes come.
constexpr std::int64_t kReserveLimit = 8 * 1024 * 1024;
}  // namespace

bool DownloadHandlerBuffer::ReceiveResponse(const ResponseInfo& response) {
    // Testing for a positive length first keeps the -1 of an unknown length from becoming a huge
    // unsigned number.
    if (response.contentLength > 0 && static_cast<std::uint64_t>(response.contentLength) > m_MaxBytes) {
        return Fail(Format("body of {0} bytes exceeds the buffer limit of {1} bytes", response.contentLength, m_MaxBytes));
    }
    if (response.contentLength > 0 && response.contentLength <= kReserveLimit) {
        m_Body.reserve(static_cast<std::size_t>(response.contentLength));
    }
    return true;
}

bool DownloadHandlerBuffer::ReceiveData(std::span<const std::byte> data) {
    // The stored size never passes the cap, so this subtraction cannot wrap.
    if (data.size() > m_MaxBytes - m_Body.size()) {
        return Fail(Format("body exceeds the buffer limit of {0} bytes", m_MaxBytes));
    }
    m_Body.insert(m_Body.end(), data.begin(), data.end());
    return true;
}

}  // namespace engine::web
