/*
 * Holds a fixed number of equal-sized elements as raw bytes in ordinary memory. Writes must match
 * the stride, and releasing is final: the flag it sets makes later typed reads and writes refuse.
 */
#include "engine/render/ComputeBuffer.h"

#include <cstring>

#include "engine/core/Debug.h"

namespace engine::render {

std::shared_ptr<ComputeBuffer> ComputeBuffer::Create(int count, int stride) {
    if (count <= 0 || stride <= 0) {
        Debug::LogFormat(LogType::Error, "ComputeBuffer: count {0} and stride {1} must both be above 0; no buffer made.", count, stride);
        return nullptr;
    }
    return std::make_shared<ComputeBuffer>(count, stride);
}

// The bytes start at zero. Both factors are widened before the multiplication, so 70000 elements
// of 40000 bytes give 2800000000, which an int could not hold.
ComputeBuffer::ComputeBuffer(int count, int stride)
    : m_Count(count), m_Stride(stride), m_Bytes(static_cast<std::size_t>(count) * static_cast<std::size_t>(stride)) {}

bool ComputeBuffer::SetBytes(const void* data, std::size_t elementSize, std::size_t elements) {
    if (m_Released) {
        Debug::LogError("ComputeBuffer.SetData: the buffer was released.");
        return false;
    }
    if (elementSize != static_cast<std::size_t>(m_Stride) || elements > static_cast<std::size_t>(m_Count)) {
        Debug::LogFormat(LogType::Error, "ComputeBuffer.SetData: {0} elements of {1} bytes do not fit {2} elements of {3} bytes.",
                         elements, elementSize, m_Count, m_Stride);
        return false;
    }
    // A shorter upload keeps the tail: 2 elements of 16 bytes sent to a buffer of 4 overwrite
    // bytes 0 to 31 and leave 32 to 63.
    if (elements > 0) std::memcpy(m_Bytes.data(), data, elements * elementSize);
    return true;
}

void ComputeBuffer::CopyTo(void* out) const {
    if (!m_Bytes.empty()) std::memcpy(out, m_Bytes.data(), m_Bytes.size());
}

void ComputeBuffer::Release() {
    m_Released = true;
    m_Bytes.clear();
    m_Bytes.shrink_to_fit();
}

}  // namespace engine::render
