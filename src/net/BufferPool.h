#pragma once
// Pooled buffers by size class, so a queued message holds a buffer near its own size
// instead of one of the largest size. Each class keeps a bounded number of idle buffers.
#include <cstddef>
#include <vector>

#include "net/ByteBuffer.h"
#include "net/Pool.h"

namespace Kestrune {

class BufferPool {
public:
    static constexpr std::size_t kSmallestClass = 64;
    // Idle bytes a class may keep, so a frame's batch of one size comes back whole; at least
    // kMinIdlePerClass buffers whatever their size. All classes together keep kIdleBytesTotal.
    static constexpr std::size_t kIdleBytesPerClass = 2 * 1024 * 1024;
    static constexpr std::size_t kIdleBytesTotal = 4 * 1024 * 1024;
    static constexpr std::size_t kMinIdlePerClass = 4;

    // Buffers up to maxSize bytes; the largest class is exactly maxSize.
    explicit BufferPool(std::size_t maxSize);

    std::size_t maxSize() const { return m_ClassSizes.back(); }
    // count <= maxSize(): a buffer of the smallest class that holds count bytes.
    ByteBuffer Take(std::size_t count);
    // An idle buffer for count bytes, or an empty one when its class has none idle.
    ByteBuffer TakeIdle(std::size_t count);
    // A new buffer of the class for count bytes; touches no pool state, so needs no lock.
    ByteBuffer Make(std::size_t count) const;
    // Buffers not made by Take (or beyond the idle bound) are dropped.
    void Return(ByteBuffer buffer);
    // As Return, but a buffer that is not kept stays in place for the caller to drop.
    bool Keep(ByteBuffer& buffer);
    std::size_t Count() const;
    std::size_t IdleBytes() const;
    void Clear();

private:
    std::size_t ClassOf(std::size_t count) const;

    std::vector<std::size_t> m_ClassSizes;
    std::vector<Pool<ByteBuffer>> m_Classes;
    std::size_t m_IdleBytes = 0;
};

}  // namespace Kestrune
