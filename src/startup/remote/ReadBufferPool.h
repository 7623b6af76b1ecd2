#pragma once
// Read buffers of one size, reused between downloads. Taken on worker threads and returned
// from any thread, so every access is under a lock; a buffer of another size (one made
// before the size changed) is not kept.
#include <cstddef>
#include <mutex>
#include <vector>

namespace Corvane::Addressable {

class ReadBufferPool {
public:
    using Buffer = std::vector<std::byte>;
    explicit ReadBufferPool(std::size_t bufferSize) : m_BufferSize(bufferSize) {}

    void Reset(std::size_t bufferSize);
    // The last pooled buffer, or a new one of the current size.
    Buffer Take();
    void Return(Buffer buffer);
    std::size_t bufferSize() const;
    std::size_t pooledCount() const;

private:
    mutable std::mutex m_Mutex;
    std::size_t m_BufferSize = 0;
    std::vector<Buffer> m_Buffers;
};

}  // namespace Corvane::Addressable
