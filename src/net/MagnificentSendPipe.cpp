#include "net/MagnificentSendPipe.h"

#include "net/SpinLock.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace Kestrune {

MagnificentSendPipe::MagnificentSendPipe(int maxMessageSize) : MaxMessageSize(std::max(maxMessageSize, 1)) {}

namespace {

// A written segment comes back with its lines shared with the send thread's cache, so each
// line filled again waits for that copy to be dropped. Claiming the lines a little ahead of
// the copy overlaps those waits instead of serialising them on every lock.
constexpr std::size_t kClaimAhead = 2048;
constexpr std::size_t kLine = 64;

inline void ClaimLine(const std::uint8_t* line) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetchw %0" : : "m"(*line));
#else
    __builtin_prefetch(line, 1);
#endif
}

inline void ClaimRange(const std::uint8_t* from, std::size_t size) {
    for (std::size_t offset = 0; offset < size; offset += kLine) ClaimLine(from + offset);
}

}  // namespace

inline void MagnificentSendPipe::Append(std::span<const std::uint8_t> message) {
    ++m_Count;
    m_Size += message.size();
    m_PendingBytes.store(m_Size, std::memory_order_relaxed);
    if (message.empty()) return;
    if (m_Room < message.size()) [[unlikely]] OpenSegment(message.size());
    std::memcpy(m_Fill, message.data(), message.size());
    m_Fill += message.size();
    m_Room -= message.size();
    if (m_Room > kClaimAhead) ClaimRange(m_Fill + kClaimAhead, std::min(message.size(), m_Room - kClaimAhead));
}

void MagnificentSendPipe::Enqueue(std::span<const std::uint8_t> message) {
    std::lock_guard lock(m_Lock);
    Append(message);
}

int MagnificentSendPipe::EnqueueWithin(std::span<const std::uint8_t> message, int limit) {
    std::lock_guard lock(m_Lock);
    const int before = m_Count;
    if (before >= limit) return -1;
    Append(message);
    return before;
}

__attribute__((noinline)) void MagnificentSendPipe::OpenSegment(std::size_t size) {
    SealTail();
    Segment& next = m_Queue.emplace_back();
    const std::size_t want = std::max(size, kSegmentBytes);
    // The newest idle segment that is large enough; a miss allocates.
    for (auto it = m_Idle.rbegin(); it != m_Idle.rend(); ++it) {
        if (it->capacity < want) continue;
        m_IdleBytes -= it->capacity;
        next.buffer = std::move(*it);
        m_Idle.erase(std::next(it).base());
        break;
    }
    if (!next.buffer.bytes) next.buffer = ByteBuffer::Allocate(want);
    m_QueuedBytes += next.buffer.capacity;
    m_Fill = next.buffer.data();
    m_Room = next.buffer.capacity;
    ClaimRange(m_Fill, std::min(m_Room, kClaimAhead));
}

void MagnificentSendPipe::SealTail() {
    if (!m_Fill) return;
    m_Queue.back().size = m_Queue.back().buffer.capacity - m_Room;
    m_Fill = nullptr;
    m_Room = 0;
}

bool MagnificentSendPipe::TakeAll(std::vector<Segment>& taken) {
    auto lock = Acquire(m_Lock);
    if (m_Count == 0) return false;
    SealTail();
    for (Segment& segment : m_Queue) taken.push_back(std::move(segment));
    m_Queue.clear();
    m_QueuedBytes = 0;
    m_Size = 0;
    m_Count = 0;
    m_PendingBytes.store(0, std::memory_order_relaxed);
    return true;
}

void MagnificentSendPipe::GiveBack(std::vector<Segment>& segments) {
    {
        auto lock = Acquire(m_Lock);
        for (Segment& segment : segments) {
            if (!segment.buffer.bytes || m_IdleBytes + segment.buffer.capacity > kIdleBytes) continue;
            m_IdleBytes += segment.buffer.capacity;
            m_Idle.push_back(std::move(segment.buffer));
        }
    }
    // Segments beyond the idle bound are freed here, outside the lock.
    segments.clear();
}

bool MagnificentSendPipe::DequeueAndSerializeAll(ByteBuffer& payload, std::size_t& packetSize) {
    packetSize = 0;
    std::vector<Segment> taken;
    if (!TakeAll(taken)) return false;
    for (const Segment& segment : taken) packetSize += segment.size;
    if (!payload.bytes || payload.capacity < packetSize) payload = ByteBuffer::Allocate(packetSize);
    std::size_t offset = 0;
    for (const Segment& segment : taken) {
        if (segment.size) std::memcpy(payload.data() + offset, segment.buffer.data(), segment.size);
        offset += segment.size;
    }
    GiveBack(taken);
    return true;
}

int MagnificentSendPipe::Count() const {
    auto lock = Acquire(m_Lock);
    return m_Count;
}

std::size_t MagnificentSendPipe::QueuedBytes() const {
    auto lock = Acquire(m_Lock);
    return m_QueuedBytes;
}

void MagnificentSendPipe::Clear() {
    std::vector<Segment> dropped;
    {
        auto lock = Acquire(m_Lock);
        SealTail();
        dropped.swap(m_Queue);
        m_QueuedBytes = 0;
        m_Size = 0;
        m_Count = 0;
        m_PendingBytes.store(0, std::memory_order_relaxed);
    }
    GiveBack(dropped);
}

}  // namespace Kestrune
