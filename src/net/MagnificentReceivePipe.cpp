#include "net/MagnificentReceivePipe.h"

#include "net/SpinLock.h"

#include <algorithm>
#include <cstring>

namespace Kestrune {

namespace {
// Runs up to this many bytes are copied while the queue is locked.
constexpr std::size_t kCopyUnderLockBytes = 16 * 1024;
}  // namespace

MagnificentReceivePipe::MagnificentReceivePipe(int maxMessageSize)
    : m_Pool(static_cast<std::size_t>(std::max(maxMessageSize, 1))) {}

MagnificentReceivePipe::~MagnificentReceivePipe() {
    // Every holder has let its slab go: entries' slabs are freed with the entries.
    Clear();
    for (Slab* slab : m_IdleSlabs) delete slab;
}

MagnificentReceivePipe::Reached MagnificentReceivePipe::EnqueueViews(
    int connectionId, Slab& slab, std::span<const std::span<const std::uint8_t>> messages, const Limits& limits,
    std::size_t& queued) {
    queued = 0;
    if (messages.empty()) return Check(connectionId, limits);
    auto lock = Acquire(m_Lock);
    int& count = m_QueueCounter[connectionId];
    Reached reached = Reached::None;
    for (const auto& message : messages) {
        Entry& entry = m_Queue.emplace_back();
        entry.connectionId = connectionId;
        entry.eventType = EventType::Data;
        entry.data = message.data();
        entry.count = message.size();
        entry.slab = &slab;
        // A slab counts whole towards the queue's bytes while any entry points into it.
        if (slab.m_Queued++ == 0) m_QueuedBytes += slab.capacity();
        ++count;
        ++queued;
        reached = Compare(count, limits, m_QueuedBytes);
        if (reached != Reached::None) break;
    }
    return reached;
}

ByteBuffer MagnificentReceivePipe::TakeBuffer(std::size_t count, bool usePool) {
    if (!usePool || count > m_Pool.maxSize()) return ByteBuffer::Allocate(count);
    ByteBuffer buffer;
    {
        auto lock = Acquire(m_Lock);
        buffer = m_Pool.TakeIdle(count);
    }
    // Made outside the lock, so the main thread never waits on an allocation.
    return buffer.bytes ? std::move(buffer) : m_Pool.Make(count);
}

int MagnificentReceivePipe::EnqueueOwned(int connectionId, ByteBuffer buffer, std::size_t count, bool usePool) {
    auto lock = Acquire(m_Lock);
    Entry& entry = m_Queue.emplace_back();
    entry.connectionId = connectionId;
    entry.eventType = EventType::Data;
    entry.usePool = usePool && buffer.capacity <= m_Pool.maxSize();
    entry.buffer = std::move(buffer);
    entry.data = entry.buffer.data();
    entry.count = count;
    m_QueuedBytes += entry.buffer.capacity;
    return ++m_QueueCounter[connectionId];
}

MagnificentReceivePipe::Slab* MagnificentReceivePipe::TakeSlab(std::size_t capacity) {
    {
        auto lock = Acquire(m_Lock);
        while (!m_IdleSlabs.empty()) {
            Slab* slab = m_IdleSlabs.back();
            m_IdleSlabs.pop_back();
            if (slab->capacity() == capacity) {
                slab->m_Held = true;
                return slab;
            }
            delete slab;
        }
    }
    auto* slab = new Slab;
    slab->m_Buffer = ByteBuffer::Allocate(capacity);
    slab->m_Held = true;
    return slab;
}

MagnificentReceivePipe::Slab* MagnificentReceivePipe::Replace(Slab* slab) {
    const std::size_t capacity = slab->capacity();
    {
        auto lock = Acquire(m_Lock);
        if (slab->m_Queued == 0) return slab;
        slab->m_Held = false;
    }
    return TakeSlab(capacity);
}

void MagnificentReceivePipe::Drop(Slab* slab) {
    if (!slab) return;
    auto lock = Acquire(m_Lock);
    slab->m_Held = false;
    if (slab->m_Queued > 0) return;
    Recycle(slab);
    FreeUnkept(lock);
}

std::size_t MagnificentReceivePipe::IdleSlabBytes() const {
    auto lock = Acquire(m_Lock);
    std::size_t bytes = 0;
    for (const Slab* slab : m_IdleSlabs) bytes += slab->capacity();
    return bytes;
}

// Caller holds the lock.
void MagnificentReceivePipe::Unref(Slab* slab) {
    if (--slab->m_Queued > 0) return;
    m_QueuedBytes -= slab->capacity();
    if (!slab->m_Held) Recycle(slab);
}

// Caller holds the lock; nobody holds slab and no entry points into it.
void MagnificentReceivePipe::Recycle(Slab* slab) {
    std::size_t idle = slab->capacity();
    for (const Slab* other : m_IdleSlabs) idle += other->capacity();
    if (idle <= kIdleSlabBytes) {
        m_IdleSlabs.push_back(slab);
    } else {
        m_Unkept.push_back(slab);
    }
}

void MagnificentReceivePipe::FreeUnkept(std::unique_lock<std::mutex>& lock) {
    if (m_Unkept.empty()) return;
    std::vector<Slab*> unkept;
    unkept.swap(m_Unkept);
    lock.unlock();
    for (Slab* slab : unkept) delete slab;
}

int MagnificentReceivePipe::Enqueue(int connectionId, EventType eventType, std::span<const std::uint8_t> data,
                                     bool usePool) {
    auto lock = Acquire(m_Lock);
    return Append(connectionId, eventType, data, usePool);
}

MagnificentReceivePipe::Reached MagnificentReceivePipe::EnqueueData(
    int connectionId, std::span<const std::span<const std::uint8_t>> messages, std::size_t poolLimit,
    const Limits& limits, std::size_t& queued) {
    queued = 0;
    if (messages.empty()) return Check(connectionId, limits);
    std::size_t runBytes = 0;
    for (const auto& message : messages) runBytes += message.size();
    if (runBytes <= kCopyUnderLockBytes) {
        // A run of small messages: taking, copying and queueing them in one locked step
        // costs less than the handover, and the main thread waits a moment at most.
        auto lock = Acquire(m_Lock);
        int& count = m_QueueCounter[connectionId];
        Reached reached = Reached::None;
        for (const auto& message : messages) {
            const bool usePool = !message.empty() && message.size() <= poolLimit;
            if (reached != Reached::None) {
                // Past the limit: the pool is left as the staged path leaves it, holding a
                // buffer for each refused message it would have pooled.
                if (usePool && message.size() <= m_Pool.maxSize()) {
                    ByteBuffer spare = m_Pool.Make(message.size());
                    m_Pool.Keep(spare);
                }
                continue;
            }
            Store(connectionId, EventType::Data, message, usePool);
            ++count;
            ++queued;
            reached = Compare(count, limits, m_QueuedBytes);
        }
        return reached;
    }
    // Idle buffers are taken under the lock; missing ones are made and everything is copied
    // outside it, so the main thread never waits on an allocation or a copy.
    // One receive thread fills a run at a time; its entries keep their storage between runs.
    std::lock_guard scratch(m_ScratchLock);
    std::vector<Entry>& entries = m_Scratch;
    entries.clear();
    entries.resize(messages.size());
    {
        auto lock = Acquire(m_Lock);
        for (std::size_t i = 0; i < messages.size(); ++i) {
            Entry& entry = entries[i];
            entry.usePool = !messages[i].empty() && messages[i].size() <= poolLimit &&
                            messages[i].size() <= m_Pool.maxSize();
            if (entry.usePool) entry.buffer = m_Pool.TakeIdle(messages[i].size());
        }
    }
    for (std::size_t i = 0; i < messages.size(); ++i) {
        Entry& entry = entries[i];
        entry.connectionId = connectionId;
        entry.eventType = EventType::Data;
        entry.count = messages[i].size();
        if (messages[i].empty()) continue;
        if (!entry.buffer.bytes) {
            entry.buffer = entry.usePool ? m_Pool.Make(entry.count) : ByteBuffer::Allocate(entry.count);
        }
        std::memcpy(entry.buffer.data(), messages[i].data(), entry.count);
        entry.data = entry.buffer.data();
    }
    auto lock = Acquire(m_Lock);
    int& count = m_QueueCounter[connectionId];
    Reached reached = Reached::None;
    for (Entry& entry : entries) {
        if (queued > 0 && reached != Reached::None) {
            // Past the limit: the pool takes its buffers back.
            if (entry.usePool && entry.buffer.bytes) m_Pool.Keep(entry.buffer);
            continue;
        }
        m_QueuedBytes += entry.buffer.capacity;
        m_Queue.push_back(std::move(entry));
        ++count;
        ++queued;
        reached = Compare(count, limits, m_QueuedBytes);
    }
    return reached;
}

MagnificentReceivePipe::Reached MagnificentReceivePipe::Check(int connectionId, const Limits& limits) const {
    auto lock = Acquire(m_Lock);
    auto it = m_QueueCounter.find(connectionId);
    return Compare(it == m_QueueCounter.end() ? 0 : it->second, limits, m_QueuedBytes);
}

MagnificentReceivePipe::Reached MagnificentReceivePipe::Compare(int count, const Limits& limits,
                                                                std::size_t queuedBytes) {
    if (count >= limits.entries) return Reached::Entries;
    if (queuedBytes >= limits.bytes) return Reached::Bytes;
    return Reached::None;
}

std::size_t MagnificentReceivePipe::PeekMany(std::vector<View>& views, std::size_t max) const {
    auto lock = Acquire(m_Lock);
    return Peek(views, max);
}

// Caller holds the lock.
std::size_t MagnificentReceivePipe::Peek(std::vector<View>& views, std::size_t max) const {
    views.clear();
    const std::size_t count = std::min(max, m_Queue.size());
    for (std::size_t i = 0; i < count; ++i) {
        const Entry& entry = m_Queue[i];
        views.push_back({entry.connectionId, entry.eventType, {entry.data, entry.count}});
    }
    return count;
}

void MagnificentReceivePipe::DequeueMany(std::size_t count) {
    // Buffers the pool has no room for are freed after the lock is released; in steady
    // traffic the pool takes them all and nothing is allocated here.
    std::vector<ByteBuffer> dropped;
    auto lock = Acquire(m_Lock);
    Remove(count, dropped);
    FreeUnkept(lock);
}

std::size_t MagnificentReceivePipe::DequeueAndPeek(std::size_t count, std::vector<View>& views, std::size_t max) {
    std::vector<ByteBuffer> dropped;
    auto lock = Acquire(m_Lock);
    Remove(count, dropped);
    const std::size_t peeked = Peek(views, max);
    FreeUnkept(lock);
    return peeked;
}

// Caller holds the lock.
void MagnificentReceivePipe::Remove(std::size_t count, std::vector<ByteBuffer>& dropped) {
    count = std::min(count, m_Queue.size());
    // The counts are settled once per run of one connection's entries.
    std::size_t i = 0;
    while (i < count) {
        const int connectionId = m_Queue[i].connectionId;
        int run = 0;
        for (; i < count && m_Queue[i].connectionId == connectionId; ++i, ++run) {
            Entry& entry = m_Queue[i];
            if (entry.slab) {
                Unref(entry.slab);
                continue;
            }
            m_QueuedBytes -= entry.buffer.capacity;
            if (entry.buffer.bytes && !(entry.usePool && m_Pool.Keep(entry.buffer))) {
                dropped.push_back(std::move(entry.buffer));
            }
        }
        auto it = m_QueueCounter.find(connectionId);
        // A connection's count stays at zero rather than leaving the map, so refilling it allocates nothing.
        if (it != m_QueueCounter.end()) it->second = std::max(it->second - run, 0);
    }
    m_Queue.pop_front(count);
}

// Caller holds the lock.
int MagnificentReceivePipe::Append(int connectionId, EventType eventType, std::span<const std::uint8_t> data,
                                    bool usePool) {
    Store(connectionId, eventType, data, usePool);
    return ++m_QueueCounter[connectionId];
}

// Caller holds the lock; the connection's count is the caller's.
void MagnificentReceivePipe::Store(int connectionId, EventType eventType, std::span<const std::uint8_t> data,
                                   bool usePool) {
    Entry& entry = m_Queue.emplace_back();
    entry.connectionId = connectionId;
    entry.eventType = eventType;
    if (!data.empty()) {
        entry.usePool = usePool && data.size() <= m_Pool.maxSize();
        entry.buffer = entry.usePool ? m_Pool.Take(data.size()) : ByteBuffer::Allocate(data.size());
        std::memcpy(entry.buffer.data(), data.data(), data.size());
        entry.data = entry.buffer.data();
        entry.count = data.size();
        m_QueuedBytes += entry.buffer.capacity;
    }
}

bool MagnificentReceivePipe::TryPeek(int& connectionId, EventType& eventType,
                                     std::span<const std::uint8_t>& data) const {
    auto lock = Acquire(m_Lock);
    if (m_Queue.empty()) {
        connectionId = 0;
        eventType = EventType::Disconnected;
        data = {};
        return false;
    }
    const Entry& first = m_Queue.front();
    connectionId = first.connectionId;
    eventType = first.eventType;
    data = std::span<const std::uint8_t>(first.data, first.count);
    return true;
}

void MagnificentReceivePipe::Release(Entry& entry) {
    if (entry.slab) {
        Unref(entry.slab);
        entry.slab = nullptr;
    } else {
        m_QueuedBytes -= entry.buffer.capacity;
        if (entry.usePool && entry.buffer.bytes) m_Pool.Return(std::move(entry.buffer));
    }
    auto it = m_QueueCounter.find(entry.connectionId);
    if (it != m_QueueCounter.end()) it->second = std::max(it->second - 1, 0);
}

bool MagnificentReceivePipe::TryDequeue() {
    auto lock = Acquire(m_Lock);
    if (m_Queue.empty()) return false;
    Release(m_Queue.front());
    m_Queue.pop_front();
    FreeUnkept(lock);
    return true;
}

int MagnificentReceivePipe::Count(int connectionId) const {
    auto lock = Acquire(m_Lock);
    auto it = m_QueueCounter.find(connectionId);
    return it == m_QueueCounter.end() ? 0 : it->second;
}

int MagnificentReceivePipe::TotalCount() const {
    auto lock = Acquire(m_Lock);
    return static_cast<int>(m_Queue.size());
}

int MagnificentReceivePipe::PoolCount() const {
    auto lock = Acquire(m_Lock);
    return static_cast<int>(m_Pool.Count());
}

std::size_t MagnificentReceivePipe::QueuedBytes() const {
    auto lock = Acquire(m_Lock);
    return m_QueuedBytes;
}

void MagnificentReceivePipe::Clear() {
    auto lock = Acquire(m_Lock);
    for (std::size_t i = 0; i < m_Queue.size(); ++i) Release(m_Queue[i]);
    m_Queue.clear();
    m_QueueCounter.clear();
    m_QueuedBytes = 0;
    m_Clears.fetch_add(1, std::memory_order_relaxed);
    FreeUnkept(lock);
}

}  // namespace Kestrune
