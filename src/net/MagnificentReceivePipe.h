#pragma once
// Queue of connection events from the receive thread to the main thread.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <unordered_map>

#include "net/BufferPool.h"
#include "net/EventType.h"

namespace Kestrune {

class MagnificentReceivePipe {
public:
    struct Entry {
        int connectionId = 0;
        EventType eventType = EventType::Disconnected;
        ByteBuffer buffer;
        std::size_t count = 0;
        bool usePool = false;
    };

    explicit MagnificentReceivePipe(int maxMessageSize);

    // Copies data: into a pooled buffer when usePool (and it fits), else into one of exactly
    // its size. Answers the connection's count of queued entries.
    int Enqueue(int connectionId, EventType eventType, std::span<const std::uint8_t> data, bool usePool);
    // The data stays valid until the entry is dequeued.
    bool TryPeek(int& connectionId, EventType& eventType, std::span<const std::uint8_t>& data) const;
    bool TryDequeue();
    int Count(int connectionId) const;
    int TotalCount() const;
    int PoolCount() const;
    // Bytes held by queued entries.
    std::size_t QueuedBytes() const;
    void Clear();

private:
    void Release(Entry& entry);

    mutable std::mutex m_Lock;
    std::deque<Entry> m_Queue;
    BufferPool m_Pool;
    std::unordered_map<int, int> m_QueueCounter;
    std::size_t m_QueuedBytes = 0;
};

}  // namespace Kestrune
