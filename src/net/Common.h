#pragma once
// Settings shared by the transport's endpoints; read when a connection starts.
#include <cstddef>

namespace Kestrune {

class Common {
public:
    static constexpr int kDefaultSendTimeout = 5000;
    static constexpr int kDefaultMaxBodyLength = 16 * 1024 * 1024;
    static constexpr std::size_t kDefaultReceiveQueueByteLimit = 64 * 1024 * 1024;

    explicit Common(int maxMessageSize);
    virtual ~Common() = default;

    // Nagle off, so small messages leave at once.
    bool NoDelay = true;
    // Size of the largest pooled buffer and of the receive buffer.
    const int MaxMessageSize;
    // Milliseconds; the socket's send time-out and the connect time-out.
    int SendTimeout = kDefaultSendTimeout;
    // Milliseconds; 0 waits without limit.
    int ReceiveTimeout = 0;
    // The largest body a header may announce; a larger one ends the connection like a negative one.
    int MaxBodyLength = kDefaultMaxBodyLength;
    // Bytes that received, undelivered messages may hold; reaching it ends the connection
    // like the receive queue's entry limit.
    std::size_t ReceiveQueueByteLimit = kDefaultReceiveQueueByteLimit;
};

}  // namespace Kestrune
