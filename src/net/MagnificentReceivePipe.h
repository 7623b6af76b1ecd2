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
    // A read buffer the receive thread fills and queued entries point into, so a small message
    // costs neither a copy nor a buffer of its own. It is reused once its holder let it go and
    // every entry in it left the queue. All its counts are guarded by the pipe's lock.
    class Slab {
    public:
        std::uint8_t* data() const { return m_Buffer.data(); }
        std::size_t capacity() const { return m_Buffer.capacity; }

    private:
        friend class MagnificentReceivePipe;
        ByteBuffer m_Buffer;
        int m_Queued = 0;
        bool m_Held = false;
    };

    struct Entry {
        int connectionId = 0;
        EventType eventType = EventType::Disconnected;
        ByteBuffer buffer;
        const std::uint8_t* data = nullptr;
        std::size_t count = 0;
        Slab* slab = nullptr;
        // Messages the entry holds: a run of framed messages lying one after another in a
        // slab, or one message (or event) of its own.
        std::uint32_t messages = 1;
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
    ~MagnificentReceivePipe();
    MagnificentReceivePipe(const MagnificentReceivePipe&) = delete;
    MagnificentReceivePipe& operator=(const MagnificentReceivePipe&) = delete;

    // Copies data: into a pooled buffer when usePool (and it fits), else into one of exactly
    // its size. Answers the connection's count of queued entries.
    int Enqueue(int connectionId, EventType eventType, std::span<const std::uint8_t> data, bool usePool);
    // Data entries for a run of messages, appended in one locked step, each pooled when no
    // longer than poolLimit. Stops after the entry that reaches a limit (the connection's
    // count of entries, or the bytes queued); answers which one, and how many were queued.
    Reached EnqueueData(int connectionId, std::span<const std::span<const std::uint8_t>> messages,
                        std::size_t poolLimit, const Limits& limits, std::size_t& queued);
    // Data entries viewing a run of whole framed messages that lie one after another in slab,
    // appended in one locked step; stops and answers as EnqueueData.
    Reached EnqueueViews(int connectionId, Slab& slab, std::span<const std::span<const std::uint8_t>> messages,
                         const Limits& limits, std::size_t& queued);
    // A buffer for a message of count bytes, read straight into and then queued by EnqueueOwned:
    // pooled when usePool and it fits, else of exactly its size.
    ByteBuffer TakeBuffer(std::size_t count, bool usePool);
    // A data entry that keeps buffer (from TakeBuffer, holding count bytes). Answers the
    // connection's count of queued entries.
    int EnqueueOwned(int connectionId, ByteBuffer buffer, std::size_t count, bool usePool);
    // The receive thread's slab: an idle one, or a new one of capacity bytes. Its holder
    // gives it back through Replace or Drop.
    Slab* TakeSlab(std::size_t capacity);
    // Answers slab itself when no entry points into it any more (so it may be filled again
    // from its start), else lets it go and answers another one of the same capacity.
    Slab* Replace(Slab* slab);
    void Drop(Slab* slab);
    // Bytes of slabs held by nobody and kept for reuse.
    std::size_t IdleSlabBytes() const;

    // Whether the queue has reached a limit.
    Reached Check(int connectionId, const Limits& limits) const;
    // Views of up to max leading entries, without removing them.
    std::size_t PeekMany(std::vector<View>& views, std::size_t max) const;
    // Removes up to count leading entries, as TryDequeue would one by one.
    void DequeueMany(std::size_t count);
    // DequeueMany(count) then PeekMany(views, max), under one lock.
    std::size_t DequeueAndPeek(std::size_t count, std::vector<View>& views, std::size_t max);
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

    // Idle slabs kept, so steady traffic cycles the same few read buffers.
    static constexpr std::size_t kIdleSlabBytes = 2 * 1024 * 1024;

private:
    // The leading entries a Peek found, for Expand.
    struct Run {
        int connectionId;
        EventType eventType;
        const std::uint8_t* data;
        std::size_t count;
        std::uint32_t messages;
        std::uint32_t take;
    };
    static inline std::size_t FrameLength(const std::uint8_t* frame);
    // Caller holds the lock.
    void Release(Entry& entry, std::vector<ByteBuffer>* dropped);
    void Remove(std::size_t count, std::vector<ByteBuffer>& dropped);
    void Uncount(int connectionId, std::size_t messages);
    std::size_t Peek(std::size_t max) const;
    void Expand(std::vector<View>& views) const;
    // Caller holds the lock.
    void Unref(Slab* slab);
    void Recycle(Slab* slab);
    // Frees the slabs Recycle had no room for, after letting the lock go.
    void FreeUnkept(std::unique_lock<std::mutex>& lock);
    void Store(int connectionId, EventType eventType, std::span<const std::uint8_t> data, bool usePool);
    int Append(int connectionId, EventType eventType, std::span<const std::uint8_t> data, bool usePool);
    static Reached Compare(int count, const Limits& limits, std::size_t queuedBytes);

    mutable std::mutex m_Lock;
    RingQueue<Entry> m_Queue;
    std::mutex m_ScratchLock;
    std::vector<Entry> m_Scratch;
    BufferPool m_Pool;
    std::vector<Slab*> m_IdleSlabs;
    std::vector<Slab*> m_Unkept;
    std::unordered_map<int, int> m_QueueCounter;
    std::size_t m_QueuedBytes = 0;
    // Messages queued (a run entry holds many): changed under the lock, read without it, so
    // polling an empty queue leaves the lock to the receive thread.
    std::atomic<std::size_t> m_Messages{0};
    // The reader's: what its last peek found.
    mutable std::vector<Run> m_Runs;
    std::atomic<std::uint64_t> m_Clears{0};
};

}  // namespace Kestrune
