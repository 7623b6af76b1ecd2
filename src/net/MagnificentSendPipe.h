#pragma once
// Queue of outgoing game messages from any caller to the send thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>

#include "net/BufferPool.h"

namespace Kestrune {

class MagnificentSendPipe {
public:
    explicit MagnificentSendPipe(int maxMessageSize);

    const int MaxMessageSize;

    // Queues a private copy of one message.
    void Enqueue(std::span<const std::uint8_t> message);
    // Joins every queued message, in order, into payload (grown when too short);
    // false with packetSize 0 when nothing is queued.
    bool DequeueAndSerializeAll(ByteBuffer& payload, std::size_t& packetSize);
    int Count() const;
    int PoolCount() const;
    std::size_t QueuedBytes() const;
    void Clear();

private:
    struct Message {
        ByteBuffer buffer;
        std::size_t count = 0;
        bool pooled = false;
    };
    void Release(Message& message);

    mutable std::mutex m_Lock;
    std::deque<Message> m_Queue;
    BufferPool m_Pool;
    std::size_t m_QueuedBytes = 0;
};

}  // namespace Kestrune
