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
    // Enqueue under the same lock as the limit check: -1 (nothing queued) when limit or more
    // messages are queued, else how many were queued before this one.
    int EnqueueWithin(std::span<const std::uint8_t> message, int limit);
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
    void Append(std::span<const std::uint8_t> message);
    void Push(ByteBuffer buffer, std::span<const std::uint8_t> message, bool pooled);
    static constexpr int kReturnRun = 64;

    mutable std::mutex m_Lock;
    std::deque<Message> m_Queue;
    // The send thread's taken batch, kept to reuse its storage.
    std::deque<Message> m_Taken;
    std::mutex m_TakenLock;
    BufferPool m_Pool;
    std::size_t m_QueuedBytes = 0;
};

}  // namespace Kestrune
