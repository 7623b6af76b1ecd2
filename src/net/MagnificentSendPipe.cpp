#include "net/MagnificentSendPipe.h"

#include "net/SpinLock.h"

#include <algorithm>
#include <cstring>

namespace Kestrune {

MagnificentSendPipe::MagnificentSendPipe(int maxMessageSize) : MaxMessageSize(std::max(maxMessageSize, 1)) {}

void MagnificentSendPipe::Enqueue(std::span<const std::uint8_t> message) {
    auto lock = Acquire(m_Lock);
    Append(message);
}

int MagnificentSendPipe::EnqueueWithin(std::span<const std::uint8_t> message, int limit) {
    auto lock = Acquire(m_Lock);
    const int before = m_Count;
    if (before >= limit) return -1;
    Append(message);
    return before;
}

void MagnificentSendPipe::Append(std::span<const std::uint8_t> message) {
    const std::size_t need = m_Size + message.size();
    if (need > m_Pending.capacity) {
        // Doubling keeps the storage within twice what is queued.
        ByteBuffer grown = ByteBuffer::Allocate(std::max({need, 2 * m_Pending.capacity, kFirstCapacity}));
        if (m_Size) std::memcpy(grown.data(), m_Pending.data(), m_Size);
        m_Pending = std::move(grown);
    }
    if (!message.empty()) std::memcpy(m_Pending.data() + m_Size, message.data(), message.size());
    m_Size = need;
    ++m_Count;
}

bool MagnificentSendPipe::DequeueAndSerializeAll(ByteBuffer& payload, std::size_t& packetSize) {
    auto lock = Acquire(m_Lock);
    packetSize = 0;
    if (m_Count == 0) return false;
    // The written buffer comes back as the next queue's storage.
    std::swap(payload, m_Pending);
    packetSize = m_Size;
    m_Size = 0;
    m_Count = 0;
    return true;
}

int MagnificentSendPipe::Count() const {
    auto lock = Acquire(m_Lock);
    return m_Count;
}

std::size_t MagnificentSendPipe::QueuedBytes() const {
    auto lock = Acquire(m_Lock);
    return m_Count ? m_Pending.capacity : 0;
}

void MagnificentSendPipe::Clear() {
    auto lock = Acquire(m_Lock);
    m_Size = 0;
    m_Count = 0;
}

}  // namespace Kestrune
