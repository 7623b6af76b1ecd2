#include "net/MagnificentReceivePipe.h"

#include <algorithm>
#include <cstring>

namespace Kestrune {

MagnificentReceivePipe::MagnificentReceivePipe(int maxMessageSize)
    : m_Pool(static_cast<std::size_t>(std::max(maxMessageSize, 1))) {}

int MagnificentReceivePipe::Enqueue(int connectionId, EventType eventType, std::span<const std::uint8_t> data,
                                     bool usePool) {
    std::lock_guard lock(m_Lock);
    Entry entry;
    entry.connectionId = connectionId;
    entry.eventType = eventType;
    if (!data.empty()) {
        entry.usePool = usePool && data.size() <= m_Pool.maxSize();
        entry.buffer = entry.usePool ? m_Pool.Take(data.size()) : ByteBuffer::Allocate(data.size());
        std::memcpy(entry.buffer.data(), data.data(), data.size());
        entry.count = data.size();
        m_QueuedBytes += entry.buffer.capacity;
    }
    m_Queue.push_back(std::move(entry));
    return ++m_QueueCounter[connectionId];
}

bool MagnificentReceivePipe::TryPeek(int& connectionId, EventType& eventType,
                                     std::span<const std::uint8_t>& data) const {
    std::lock_guard lock(m_Lock);
    if (m_Queue.empty()) {
        connectionId = 0;
        eventType = EventType::Disconnected;
        data = {};
        return false;
    }
    const Entry& first = m_Queue.front();
    connectionId = first.connectionId;
    eventType = first.eventType;
    data = std::span<const std::uint8_t>(first.buffer.data(), first.count);
    return true;
}

void MagnificentReceivePipe::Release(Entry& entry) {
    m_QueuedBytes -= entry.buffer.capacity;
    if (entry.usePool && entry.buffer.bytes) m_Pool.Return(std::move(entry.buffer));
    auto it = m_QueueCounter.find(entry.connectionId);
    if (it != m_QueueCounter.end() && --it->second <= 0) m_QueueCounter.erase(it);
}

bool MagnificentReceivePipe::TryDequeue() {
    std::lock_guard lock(m_Lock);
    if (m_Queue.empty()) return false;
    Release(m_Queue.front());
    m_Queue.pop_front();
    return true;
}

int MagnificentReceivePipe::Count(int connectionId) const {
    std::lock_guard lock(m_Lock);
    auto it = m_QueueCounter.find(connectionId);
    return it == m_QueueCounter.end() ? 0 : it->second;
}

int MagnificentReceivePipe::TotalCount() const {
    std::lock_guard lock(m_Lock);
    return static_cast<int>(m_Queue.size());
}

int MagnificentReceivePipe::PoolCount() const {
    std::lock_guard lock(m_Lock);
    return static_cast<int>(m_Pool.Count());
}

std::size_t MagnificentReceivePipe::QueuedBytes() const {
    std::lock_guard lock(m_Lock);
    return m_QueuedBytes;
}

void MagnificentReceivePipe::Clear() {
    std::lock_guard lock(m_Lock);
    for (Entry& entry : m_Queue) Release(entry);
    m_Queue.clear();
    m_QueueCounter.clear();
    m_QueuedBytes = 0;
}

}  // namespace Kestrune
