#include "net/MagnificentReceivePipe.h"

#include "net/SpinLock.h"
#include "net/ThreadFunctions.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace Kestrune {

namespace {
// Runs up to this many bytes are copied while the queue is locked.
constexpr std::size_t kCopyUnderLockBytes = 16 * 1024;
// How far ahead of the header being read a run's bytes are fetched.
constexpr std::ptrdiff_t kPrefetchAhead = 1024;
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
    // A slab counts whole towards the queue's bytes while any entry points into it.
    const std::size_t bytes = m_QueuedBytes + (slab.m_Queued == 0 ? slab.capacity() : 0);
    // As many as one by one would queue: up to and with the one that reaches a limit.
    std::size_t take = messages.size();
    if (bytes >= limits.bytes) {
        take = 1;
    } else if (count + static_cast<long long>(take) >= limits.entries) {
        take = static_cast<std::size_t>(std::max<long long>(1, static_cast<long long>(limits.entries) - count));
    }
    // One entry for the whole run: both sides touch one slot, not one per message.
    Entry& entry = m_Queue.emplace_back();
    entry.connectionId = connectionId;
    entry.eventType = EventType::Data;
    entry.data = messages.front().data();
    entry.count = static_cast<std::size_t>(messages[take - 1].data() + messages[take - 1].size() - entry.data);
    entry.messages = static_cast<std::uint32_t>(take);
    entry.slab = &slab;
    ++slab.m_Queued;
    m_QueuedBytes = bytes;
    count += static_cast<int>(take);
    m_Messages += take;
    queued = take;
    return Compare(count, limits, m_QueuedBytes);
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
    ++m_Messages;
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
    auto slab = std::make_unique<Slab>();
    slab->m_Buffer = ByteBuffer::Allocate(capacity);
    slab->m_Held = true;
    return slab.release();
}

MagnificentReceivePipe::Slab* MagnificentReceivePipe::Replace(Slab* slab) {
    {
        auto lock = Acquire(m_Lock);
        if (slab->m_Queued == 0) return slab;
    }
    // The next one first: should it fail, the holder still holds the old one.
    Slab* next = TakeSlab(slab->capacity());
    Drop(slab);
    return next;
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
        ++m_Messages;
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

inline std::size_t MagnificentReceivePipe::FrameLength(const std::uint8_t* frame) {
    return ThreadFunctions::HEADER_LENGTH +
           static_cast<std::size_t>(ThreadFunctions::BodyLength(
               std::span<const std::uint8_t, ThreadFunctions::HEADER_LENGTH>(frame, ThreadFunctions::HEADER_LENGTH)));
}

std::size_t MagnificentReceivePipe::PeekMany(std::vector<View>& views, std::size_t max) const {
    std::size_t peeked = 0;
    {
        auto lock = Acquire(m_Lock);
        peeked = Peek(max);
    }
    Expand(views);
    return peeked;
}

// Caller holds the lock. Notes the leading entries (the part of the last one) that hold up
// to max messages; Expand turns them into views once the lock is let go.
std::size_t MagnificentReceivePipe::Peek(std::size_t max) const {
    m_Runs.clear();
    std::size_t peeked = 0;
    for (std::size_t i = 0; i < m_Queue.size() && peeked < max; ++i) {
        const Entry& entry = m_Queue[i];
        const std::size_t take = std::min<std::size_t>(entry.messages, max - peeked);
        m_Runs.push_back({entry.connectionId, entry.eventType, entry.data, entry.count, entry.messages,
                          static_cast<std::uint32_t>(take)});
        peeked += take;
    }
    return peeked;
}

// Queued bytes stay put until dequeued, so the runs are cut into messages outside the lock.
void MagnificentReceivePipe::Expand(std::vector<View>& views) const {
    std::size_t total = 0;
    for (const Run& run : m_Runs) total += run.take;
    views.resize(total);
    View* out = views.data();
    for (const Run& run : m_Runs) {
        if (run.messages == 1) {
            *out++ = {run.connectionId, run.eventType, {run.data, run.count}};
            continue;
        }
        const std::uint8_t* at = run.data;
        const std::uint8_t* const end = run.data + run.count;
        for (std::uint32_t i = 0; i < run.take; ++i) {
            // Each header's place comes from the one before, so the reads cannot overlap by
            // themselves; the bytes ahead are fetched while this one is read.
            if (end - at > kPrefetchAhead) __builtin_prefetch(at + kPrefetchAhead);
            const std::size_t length = FrameLength(at);
            *out++ = {run.connectionId, run.eventType, {at, length}};
            at += length;
        }
    }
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
    if (count == 0 && m_Messages.load(std::memory_order_acquire) == 0) {
        views.clear();
        return 0;
    }
    std::vector<ByteBuffer> dropped;
    std::size_t peeked = 0;
    {
        auto lock = Acquire(m_Lock);
        Remove(count, dropped);
        peeked = Peek(max);
        FreeUnkept(lock);
    }
    Expand(views);
    return peeked;
}

// Caller holds the lock.
void MagnificentReceivePipe::Remove(std::size_t count, std::vector<ByteBuffer>& dropped) {
    count = std::min(count, m_Messages.load(std::memory_order_relaxed));
    while (count > 0) {
        Entry& entry = m_Queue.front();
        if (entry.messages > count) {
            // The front of a run: step over the messages that leave.
            const std::uint8_t* at = entry.data;
            for (std::size_t i = 0; i < count; ++i) at += FrameLength(at);
            entry.count -= static_cast<std::size_t>(at - entry.data);
            entry.data = at;
            entry.messages -= static_cast<std::uint32_t>(count);
            Uncount(entry.connectionId, count);
            return;
        }
        count -= entry.messages;
        Release(entry, &dropped);
        m_Queue.pop_front();
    }
}

// Caller holds the lock.
void MagnificentReceivePipe::Uncount(int connectionId, std::size_t messages) {
    m_Messages -= messages;
    auto it = m_QueueCounter.find(connectionId);
    // A connection's count stays at zero rather than leaving the map, so refilling it allocates nothing.
    if (it != m_QueueCounter.end()) it->second = std::max(it->second - static_cast<int>(messages), 0);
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
    ++m_Messages;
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
    data = std::span<const std::uint8_t>(first.data, first.messages == 1 ? first.count : FrameLength(first.data));
    return true;
}

// Caller holds the lock. A buffer the pool does not keep goes to dropped, when given, to be
// freed after the lock is let go.
void MagnificentReceivePipe::Release(Entry& entry, std::vector<ByteBuffer>* dropped) {
    if (entry.slab) {
        Unref(entry.slab);
        entry.slab = nullptr;
    } else {
        m_QueuedBytes -= entry.buffer.capacity;
        if (entry.buffer.bytes && !(entry.usePool && m_Pool.Keep(entry.buffer)) && dropped) {
            dropped->push_back(std::move(entry.buffer));
        }
    }
    Uncount(entry.connectionId, entry.messages);
}

bool MagnificentReceivePipe::TryDequeue() {
    std::vector<ByteBuffer> dropped;
    auto lock = Acquire(m_Lock);
    if (m_Queue.empty()) return false;
    Remove(1, dropped);
    FreeUnkept(lock);
    return true;
}

int MagnificentReceivePipe::Count(int connectionId) const {
    auto lock = Acquire(m_Lock);
    auto it = m_QueueCounter.find(connectionId);
    return it == m_QueueCounter.end() ? 0 : it->second;
}

int MagnificentReceivePipe::TotalCount() const {
    return static_cast<int>(m_Messages.load(std::memory_order_acquire));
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
    for (std::size_t i = 0; i < m_Queue.size(); ++i) Release(m_Queue[i], nullptr);
    m_Queue.clear();
    m_QueueCounter.clear();
    m_QueuedBytes = 0;
    m_Messages = 0;
    m_Clears.fetch_add(1, std::memory_order_relaxed);
    FreeUnkept(lock);
}

}  // namespace Kestrune
