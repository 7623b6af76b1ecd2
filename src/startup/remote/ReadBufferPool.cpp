/*
 * Buffers are handed out last in, first out, and ownership moves with them, so a buffer in use is
 * unknown to the pool until it is returned.
 */
#include "startup/remote/ReadBufferPool.h"

namespace Corvane::Addressable {

void ReadBufferPool::Reset(std::size_t bufferSize) {
    std::lock_guard lock(m_Mutex);
    m_BufferSize = bufferSize;
    m_Buffers.clear();
}

ReadBufferPool::Buffer ReadBufferPool::Take() {
    std::size_t size;
    {
        std::lock_guard lock(m_Mutex);
        if (!m_Buffers.empty()) {
            Buffer buffer = std::move(m_Buffers.back());
            m_Buffers.pop_back();
            return buffer;
        }
        size = m_BufferSize;
    }
    // Allocated and zero-filled outside the lock, so other threads need not wait. If Reset changes
    // the size meanwhile, Return drops this buffer by its size.
    return Buffer(size);
}

void ReadBufferPool::Return(Buffer buffer) {
    std::lock_guard lock(m_Mutex);
    if (buffer.empty() || buffer.size() != m_BufferSize) return;
    m_Buffers.push_back(std::move(buffer));
}

std::size_t ReadBufferPool::bufferSize() const {
    std::lock_guard lock(m_Mutex);
    return m_BufferSize;
}

std::size_t ReadBufferPool::pooledCount() const {
    std::lock_guard lock(m_Mutex);
    return m_Buffers.size();
}

}  // namespace Corvane::Addressable
