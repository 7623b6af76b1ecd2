#pragma once
// Queue of outgoing game messages from any caller to the send thread. Messages are copied
// end to end into a run of segments of a socket write's size, already joined as the send
// thread writes them; written segments come back to be filled again, so in steady traffic
// no message costs an allocation and each is copied once.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sched.h>
#include <span>
#include <vector>

#include "net/ByteBuffer.h"
#include "net/SpinLock.h"

namespace Kestrune {

class MagnificentSendPipe {
public:
    struct Segment {
        ByteBuffer buffer;
        std::size_t size = 0;
    };
    // A segment holds this much unless one message needs more.
    static constexpr std::size_t kSegmentBytes = 64 * 1024;
    // Idle segments kept for reuse, in bytes.
    static constexpr std::size_t kIdleBytes = 4 * 1024 * 1024;

    explicit MagnificentSendPipe(int maxMessageSize);

    const int MaxMessageSize;

    // Queues a private copy of one message.
    void Enqueue(std::span<const std::uint8_t> message) {
        std::lock_guard lock(m_Lock);
        Append(message);
    }
    // Enqueue under the same lock as the limit check: -1 (nothing queued) when limit or more
    // messages are queued, else how many were queued before this one.
    int EnqueueWithin(std::span<const std::uint8_t> message, int limit) {
        std::lock_guard lock(m_Lock);
        const int before = m_Count;
        if (before >= limit) return -1;
        Append(message);
        return before;
    }
    // Moves every queued segment, in order, to the end of taken; false when nothing is queued.
    bool TakeAll(std::vector<Segment>& taken);
    // The segments of a TakeAll once written; they are emptied.
    void GiveBack(std::vector<Segment>& segments);
    // Joins every queued message, in order, into payload (grown when too short);
    // false with packetSize 0 when nothing is queued.
    bool DequeueAndSerializeAll(ByteBuffer& payload, std::size_t& packetSize);
    int Count() const;
    // Bytes of the queued messages, read without the lock.
    std::size_t PendingBytes() const { return m_PendingBytes.load(std::memory_order_relaxed); }
    // The processor of the caller that last queued into an empty pipe, -1 when unknown; read
    // without the lock.
    int SenderCpu() const { return m_SenderCpu.load(std::memory_order_relaxed); }
    // Storage held for the queued messages.
    std::size_t QueuedBytes() const;
    void Clear();

private:
    // A written segment comes back with its lines shared with the send thread's cache, so each
    // line filled again waits for that copy to be dropped. Claiming the lines a little ahead of
    // the copy overlaps those waits instead of serialising them on every lock.
    static constexpr std::size_t kClaimAhead = 2048;
    static constexpr std::size_t kLine = 64;

    static void ClaimLine(const std::uint8_t* line) {
#if defined(__x86_64__) || defined(__i386__)
        asm volatile("prefetchw %0" : : "m"(*line));
#else
        __builtin_prefetch(line, 1);
#endif
    }
    static void ClaimRange(const std::uint8_t* from, std::size_t size) {
        for (std::size_t offset = 0; offset < size; offset += kLine) ClaimLine(from + offset);
    }
    // Small messages, the common case, are copied in two overlapping fixed-size moves rather than
    // through a call.
    static void CopyBytes(std::uint8_t* to, const std::uint8_t* from, std::size_t size) {
        if (size >= 32 && size <= 64) {
            std::memcpy(to, from, 32);
            std::memcpy(to + size - 32, from + size - 32, 32);
        } else if (size >= 16 && size < 32) {
            std::memcpy(to, from, 16);
            std::memcpy(to + size - 16, from + size - 16, 16);
        } else {
            std::memcpy(to, from, size);
        }
    }

    // Caller holds the lock.
    void Append(std::span<const std::uint8_t> message) {
        if (m_Count == 0) m_SenderCpu.store(::sched_getcpu(), std::memory_order_relaxed);
        ++m_Count;
        m_Size += message.size();
        m_PendingBytes.store(m_Size, std::memory_order_relaxed);
        if (message.empty()) return;
        if (m_Room < message.size()) [[unlikely]] OpenSegment(message.size());
        CopyBytes(m_Fill, message.data(), message.size());
        m_Fill += message.size();
        m_Room -= message.size();
        if (m_Room > kClaimAhead) ClaimRange(m_Fill + kClaimAhead, std::min(message.size(), m_Room - kClaimAhead));
    }
    // Caller holds the lock: queues a segment with room for size bytes.
    void OpenSegment(std::size_t size);
    // Caller holds the lock: records the newest segment's fill in it.
    void SealTail();

    alignas(64) mutable SpinMutex m_Lock;
    // Where the newest segment's next message goes, and the room left there.
    std::uint8_t* m_Fill = nullptr;
    std::size_t m_Room = 0;
    std::vector<Segment> m_Queue;
    std::vector<ByteBuffer> m_Idle;
    std::size_t m_IdleBytes = 0;
    std::size_t m_QueuedBytes = 0;
    std::size_t m_Size = 0;
    int m_Count = 0;
    // A cache line of their own: the send thread polls them while callers take the lock.
    alignas(64) std::atomic<std::size_t> m_PendingBytes{0};
    std::atomic<int> m_SenderCpu{-1};
};

}  // namespace Kestrune
