/*
 * Queues outgoing messages in a chain of segments and hands the whole chain to a consumer in one
 * locked step. The header's inline Append fills the newest segment and calls OpenSegment when a
 * message does not fit. TakeAll seals and removes the chain, and GiveBack refills the idle list
 * that OpenSegment draws from. DequeueAndSerializeAll runs that cycle itself, copying the bytes
 * between the two locked steps.
 */
#include "net/MagnificentSendPipe.h"

#include "net/SpinLock.h"

#include <algorithm>
#include <cstring>

namespace Kestrune {

MagnificentSendPipe::MagnificentSendPipe(int maxMessageSize) : MaxMessageSize(std::max(maxMessageSize, 1)) {}

// A message is never split, so room left in the old segment is abandoned. A 100000-byte message
// needs that much capacity, and idle segments of 65536 are passed over.
void MagnificentSendPipe::OpenSegment(std::size_t size) {
    // Must come before emplace_back, because SealTail writes to the last segment in the queue.
    SealTail();
    Segment& next = m_Queue.emplace_back();
    const std::size_t want = std::max(size, kSegmentBytes);
    // The newest idle segment that is large enough; a miss allocates.
    for (auto it = m_Idle.rbegin(); it != m_Idle.rend(); ++it) {
        if (it->capacity < want) continue;
        m_IdleBytes -= it->capacity;
        next.buffer = std::move(*it);
        // A reverse iterator's base is one element further on, so next(it).base() names the
        // element just moved from.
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
    // No open segment means nothing to record, so sealing twice is harmless.
    if (!m_Fill) return;
    m_Queue.back().size = m_Queue.back().buffer.capacity - m_Room;
    m_Fill = nullptr;
    m_Room = 0;
}

bool MagnificentSendPipe::TakeAll(std::vector<Segment>& taken) {
    auto lock = Acquire(m_Lock);
    // Tests the message count, not the segments: empty messages are counted but open no segment,
    // so this can return true and add nothing.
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
            // With 64 KiB buffers the 4 MiB bound keeps 64 of them.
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
    // Replaces a short payload without keeping its old contents; a longer one is reused, so
    // packetSize, not capacity, marks the end of the data.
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
    // Runs after the lock above is released, since GiveBack takes the same lock itself.
    GiveBack(dropped);
}

}  // namespace Kestrune
