#pragma once
// Queue of outgoing game messages from any caller to the send thread. Messages are copied
// end to end into one growing buffer, already joined as the send thread will write them;
// the thread swaps that buffer for the one it has just written, so in steady traffic no
// message costs an allocation and each is copied once.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>

#include "net/ByteBuffer.h"

namespace Kestrune {

class MagnificentSendPipe {
public:
    explicit MagnificentSendPipe(int maxMessageSize);

    const int MaxMessageSize;

    // Queues a private copy of one message.
    void Enqueue(std::span<const std::uint8_t> message);
    // Enqueue under the same lock as the limit check: -1 (nothing queued) when limit or more
    // messages are queued, else how many were queued before this one.
    int EnqueueWithin(std::span<const std::uint8_t> message, int limit);
    // Hands every queued message, in order, over in payload, whose old storage the pipe keeps
    // for the next messages; false with packetSize 0 when nothing is queued.
    bool DequeueAndSerializeAll(ByteBuffer& payload, std::size_t& packetSize);
    int Count() const;
    // Storage held for the queued messages.
    std::size_t QueuedBytes() const;
    void Clear();

private:
    // Caller holds the lock.
    void Append(std::span<const std::uint8_t> message);

    // The storage a queue starts with once it has none.
    static constexpr std::size_t kFirstCapacity = 4096;

    mutable std::mutex m_Lock;
    ByteBuffer m_Pending;
    std::size_t m_Size = 0;
    int m_Count = 0;
};

}  // namespace Kestrune
