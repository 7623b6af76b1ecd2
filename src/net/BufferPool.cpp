/*
 * Hands out byte buffers rounded up to a fixed set of sizes and takes them back for reuse. The
 * constructor fixes the sorted class sizes, ClassOf maps a byte count to a class, and the same
 * index serves both m_ClassSizes and m_Classes. m_IdleBytes must change with each buffer that
 * enters or leaves a pool, as Keep uses it to hold the overall limit.
 */
#include "net/BufferPool.h"

#include <algorithm>

namespace Kestrune {

BufferPool::BufferPool(std::size_t maxSize) {
    maxSize = std::max<std::size_t>(maxSize, 1);
    // Classes at powers of two and half-way between, so a buffer wastes at most a third of itself.
    for (std::size_t size = kSmallestClass; size < maxSize; size *= 2) {
        m_ClassSizes.push_back(size);
        // With maxSize 200 the classes are 64, 96, 128, 192 and 200; with 64 or less there is the
        // single class maxSize.
        if (size + size / 2 < maxSize) m_ClassSizes.push_back(size + size / 2);
    }
    m_ClassSizes.push_back(maxSize);
    m_Classes.reserve(m_ClassSizes.size());
    for (std::size_t size : m_ClassSizes) {
        // The 64-byte class may keep 2 MiB / 64 = 32768 buffers; a 1 MiB class would get 2, raised
        // to 4.
        const std::size_t maxIdle = std::max(kMinIdlePerClass, kIdleBytesPerClass / size);
        m_Classes.emplace_back([size] { return ByteBuffer::Allocate(size); }, maxIdle);
    }
}

std::size_t BufferPool::ClassOf(std::size_t count) const {
    // Small messages are the common case.
    if (count <= m_ClassSizes.front()) return 0;
    // Finds the first class of at least count bytes: with sizes 64, 96 and 128, 100 gives index 2.
    // Above the largest class the result equals the number of classes, which callers must check.
    return static_cast<std::size_t>(std::lower_bound(m_ClassSizes.begin(), m_ClassSizes.end(), count) -
                                    m_ClassSizes.begin());
}

ByteBuffer BufferPool::Take(std::size_t count) {
    const std::size_t index = ClassOf(count);
    if (index >= m_Classes.size()) return ByteBuffer::Allocate(count);
    // Counted before the take, while Count() still tells whether an idle buffer will be used; a
    // newly made one was never in the total.
    if (m_Classes[index].Count()) m_IdleBytes -= m_ClassSizes[index];
    return m_Classes[index].Take();
}

ByteBuffer BufferPool::TakeIdle(std::size_t count) {
    ByteBuffer buffer;
    const std::size_t index = ClassOf(count);
    if (index < m_Classes.size() && m_Classes[index].TryTake(buffer)) m_IdleBytes -= buffer.capacity;
    return buffer;
}

ByteBuffer BufferPool::Make(std::size_t count) const {
    const std::size_t index = ClassOf(count);
    return ByteBuffer::Allocate(index < m_ClassSizes.size() ? m_ClassSizes[index] : count);
}

void BufferPool::Return(ByteBuffer buffer) { Keep(buffer); }

bool BufferPool::Keep(ByteBuffer& buffer) {
    const std::size_t index = ClassOf(buffer.capacity);
    // Only an exact class size fits: a capacity of 100 maps to the 128 class and is refused, or
    // Take would later hand it out as 128 bytes. The null check also catches a moved-from buffer,
    // whose capacity survives the move.
    if (index >= m_Classes.size() || m_ClassSizes[index] != buffer.capacity || !buffer.bytes) return false;
    // Past the overall limit a class with fewer than four idle buffers may still keep one, so the
    // total can go somewhat over kIdleBytesTotal.
    if (m_IdleBytes + buffer.capacity > kIdleBytesTotal && m_Classes[index].Count() >= kMinIdlePerClass) return false;
    const std::size_t capacity = buffer.capacity;
    if (!m_Classes[index].TryKeep(buffer)) return false;
    m_IdleBytes += capacity;
    return true;
}

std::size_t BufferPool::Count() const {
    std::size_t count = 0;
    for (const auto& pool : m_Classes) count += pool.Count();
    return count;
}

std::size_t BufferPool::IdleBytes() const {
    return m_IdleBytes;
}

void BufferPool::Clear() {
    for (auto& pool : m_Classes) pool.Clear();
    m_IdleBytes = 0;
}

}  // namespace Kestrune
