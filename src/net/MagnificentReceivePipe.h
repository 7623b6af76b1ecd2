#pragma once
// Queue of connection events from the receive thread to the main thread.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "net/BufferPool.h"
#include "net/EventType.h"
#include "net/RingQueue.h"
#include "net/SpinLock.h"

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

    // What Peek hands the main thread: the entry stays queued, and its bytes valid, until dequeued.
    struct View {
        int connectionId = 0;
        EventType eventType = EventType::Disconnected;
        std::span<const std::uint8_t> data;
    };

    // What a connection's queued entries may hold before it is ended.
    struct Limits {
        int entries = 0;
        std::size_t bytes = 0;
    };
    enum class Reached { None, Entries, Bytes };

    explicit MagnificentReceivePipe(int maxMessageSize);

    // Copies data: into a pooled buffer when usePool (and it fits), else into one of exactly
    // its size. Answers the connection's count of queued entries.
    int Enqueue(int connectionId, EventType eventType, std::span<const std::uint8_t> data, bool usePool);
    // Data entries for a run of messages, appended in one locked step, each pooled when no
    // longer than poolLimit. Stops after the entry that reaches a limit (the connection's
    // count of entries, or the bytes queued); answers which one, and how many were queued.
    Reached EnqueueData(int connectionId, std::span<const std::span<const std::uint8_t>> messages,
                        std::size_t poolLimit, const Limits& limits, std::size_t& queued);
    // Whether the queue has reached a limit.
    Reached Check(int connectionId, const Limits& limits) const;
    // Views of up to max leading entries, without removing them.
    std::size_t PeekMany(std::vector<View>& views, std::size_t max) const;
    // Removes up to count leading entries, as TryDequeue would one by one.
    void DequeueMany(std::size_t count);
    // The data stays valid until the entry is dequeued.
    bool TryPeek(int& connectionId, EventType& eventType, std::span<const std::uint8_t>& data) const;
    bool TryDequeue();
    int Count(int connectionId) const;
    int TotalCount() const;
    int PoolCount() const;
    // Bytes held by queued entries.
    std::size_t QueuedBytes() const;
    void Clear();
    // Counts Clear calls, so a reader holding views knows they were dropped.
    std::uint64_t Clears() const { return m_Clears.load(std::memory_order_relaxed); }

private:
    void Release(Entry& entry);
    void Store(int connectionId, EventType eventType, std::span<const std::uint8_t> data, bool usePool);
    int Append(int connectionId, EventType eventType, std::span<const std::uint8_t> data, bool usePool);
    static Reached Compare(int count, const Limits& limits, std::size_t queuedBytes);

    mutable std::mutex m_Lock;
    RingQueue<Entry> m_Queue;
    std::mutex m_ScratchLock;
    std::vector<Entry> m_Scratch;
    BufferPool m_Pool;
    std::unordered_map<int, int> m_QueueCounter;
    std::size_t m_QueuedBytes = 0;
    std::atomic<std::uint64_t> m_Clears{0};
};

}  // namespace Kestrune
