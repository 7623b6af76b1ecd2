#include "net/MagnificentSendPipe.h"

#include "net/SpinLock.h"

#include <algorithm>
#include <cstring>

namespace Kestrune {

MagnificentSendPipe::MagnificentSendPipe(int maxMessageSize)
    : MaxMessageSize(std::max(maxMessageSize, 1)), m_Pool(static_cast<std::size_t>(MaxMessageSize)) {}

void MagnificentSendPipe::Enqueue(std::span<const std::uint8_t> message) {
    auto lock = Acquire(m_Lock);
    Append(message);
}

int MagnificentSendPipe::EnqueueWithin(std::span<const std::uint8_t> message, int limit) {
    // The class sizes never change after construction, so this needs no lock.
    const bool pooled = message.size() <= m_Pool.maxSize();
    ByteBuffer buffer;
    {
        auto lock = Acquire(m_Lock);
        const int before = static_cast<int>(m_Queue.size());
        if (before >= limit) return -1;
        if (pooled) buffer = m_Pool.TakeIdle(message.size());
        if (buffer.bytes) {
            Push(std::move(buffer), message, pooled);
            return before;
        }
    }
    // No idle buffer: the allocation and the copy happen outside the lock.
    buffer = pooled ? m_Pool.Make(message.size()) : ByteBuffer::Allocate(message.size());
    if (!message.empty()) std::memcpy(buffer.data(), message.data(), message.size());
    auto lock = Acquire(m_Lock);
    const int before = static_cast<int>(m_Queue.size());
    if (before >= limit) return -1;
    m_QueuedBytes += buffer.capacity;
    m_Queue.push_back({std::move(buffer), message.size(), pooled});
    return before;
}

// Caller holds the lock; copies message into buffer and queues it.
void MagnificentSendPipe::Push(ByteBuffer buffer, std::span<const std::uint8_t> message, bool pooled) {
    if (!message.empty()) std::memcpy(buffer.data(), message.data(), message.size());
    m_QueuedBytes += buffer.capacity;
    m_Queue.push_back({std::move(buffer), message.size(), pooled});
}

// Caller holds the lock.
void MagnificentSendPipe::Append(std::span<const std::uint8_t> message) {
    Message entry;
    entry.pooled = message.size() <= m_Pool.maxSize();
    entry.buffer = entry.pooled ? m_Pool.Take(message.size()) : ByteBuffer::Allocate(message.size());
    if (!message.empty()) std::memcpy(entry.buffer.data(), message.data(), message.size());
    entry.count = message.size();
    m_QueuedBytes += entry.buffer.capacity;
    m_Queue.push_back(std::move(entry));
}

void MagnificentSendPipe::Release(Message& message) {
    m_QueuedBytes -= message.buffer.capacity;
    if (message.pooled) m_Pool.Return(std::move(message.buffer));
}

bool MagnificentSendPipe::DequeueAndSerializeAll(ByteBuffer& payload, std::size_t& packetSize) {
    packetSize = 0;
    // One caller at a time owns the taken batch.
    std::lock_guard taken(m_TakenLock);
    {
        // The queue is swapped out whole, so senders wait only for the swap, not the copy.
        auto lock = Acquire(m_Lock);
        if (m_Queue.empty()) return false;
        m_Taken.swap(m_Queue);
        // Everything queued was taken.
        m_QueuedBytes = 0;
    }
    for (const Message& message : m_Taken) packetSize += message.count;
    if (!payload.bytes || payload.capacity < packetSize) payload = ByteBuffer::Allocate(packetSize);
    std::size_t offset = 0;
    for (const Message& message : m_Taken) {
        if (message.count) std::memcpy(payload.data() + offset, message.buffer.data(), message.count);
        offset += message.count;
    }
    // Back to the pool a few at a time, so a sender never waits long for the lock.
    for (auto it = m_Taken.begin(); it != m_Taken.end();) {
        auto lock = Acquire(m_Lock);
        for (int n = 0; n < kReturnRun && it != m_Taken.end(); ++n, ++it) {
            if (it->pooled) m_Pool.Keep(it->buffer);
        }
    }
    // Buffers the pool had no room for are freed here, outside the lock.
    m_Taken.clear();
    return true;
}

int MagnificentSendPipe::Count() const {
    auto lock = Acquire(m_Lock);
    return static_cast<int>(m_Queue.size());
}

int MagnificentSendPipe::PoolCount() const {
    auto lock = Acquire(m_Lock);
    return static_cast<int>(m_Pool.Count());
}

std::size_t MagnificentSendPipe::QueuedBytes() const {
    auto lock = Acquire(m_Lock);
    return m_QueuedBytes;
}

void MagnificentSendPipe::Clear() {
    auto lock = Acquire(m_Lock);
    for (Message& message : m_Queue) Release(message);
    m_Queue.clear();
    m_QueuedBytes = 0;
}

}  // namespace Kestrune
