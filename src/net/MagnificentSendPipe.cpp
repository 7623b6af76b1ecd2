#include "net/MagnificentSendPipe.h"

#include <algorithm>
#include <cstring>

namespace Kestrune {

MagnificentSendPipe::MagnificentSendPipe(int maxMessageSize)
    : MaxMessageSize(std::max(maxMessageSize, 1)), m_Pool(static_cast<std::size_t>(MaxMessageSize)) {}

void MagnificentSendPipe::Enqueue(std::span<const std::uint8_t> message) {
    std::lock_guard lock(m_Lock);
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
    std::lock_guard lock(m_Lock);
    packetSize = 0;
    if (m_Queue.empty()) return false;
    for (const Message& message : m_Queue) packetSize += message.count;
    if (!payload.bytes || payload.capacity < packetSize) payload = ByteBuffer::Allocate(packetSize);
    std::size_t offset = 0;
    for (Message& message : m_Queue) {
        if (message.count) std::memcpy(payload.data() + offset, message.buffer.data(), message.count);
        offset += message.count;
        Release(message);
    }
    m_Queue.clear();
    return true;
}

int MagnificentSendPipe::Count() const {
    std::lock_guard lock(m_Lock);
    return static_cast<int>(m_Queue.size());
}

int MagnificentSendPipe::PoolCount() const {
    std::lock_guard lock(m_Lock);
    return static_cast<int>(m_Pool.Count());
}

std::size_t MagnificentSendPipe::QueuedBytes() const {
    std::lock_guard lock(m_Lock);
    return m_QueuedBytes;
}

void MagnificentSendPipe::Clear() {
    std::lock_guard lock(m_Lock);
    for (Message& message : m_Queue) Release(message);
    m_Queue.clear();
    m_QueuedBytes = 0;
}

}  // namespace Kestrune
