#pragma once
// A GPU structured buffer as data: count elements of stride bytes each. Shaders see it through
// a global buffer (Shader::SetGlobalBuffer); tests read the bytes back with GetData.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace engine::render {

class ComputeBuffer {
public:
    // Null (and logged) when count or stride is not above 0.
    static std::shared_ptr<ComputeBuffer> Create(int count, int stride);

    int count() const { return m_Count; }
    int stride() const { return m_Stride; }
    // False once released.
    bool IsValid() const { return !m_Released; }

    // Copies the elements from the start of the buffer; refused (false, logged) when the
    // element size is not the stride, there are more elements than the buffer holds, or the
    // buffer was released.
    template <typename T>
    bool SetData(const std::vector<T>& data) {
        return SetBytes(data.data(), sizeof(T), data.size());
    }
    // The buffer's elements; empty when T's size is not the stride or the buffer was released.
    template <typename T>
    std::vector<T> GetData() const {
        std::vector<T> out;
        if (m_Released || sizeof(T) != static_cast<std::size_t>(m_Stride)) return out;
        out.resize(static_cast<std::size_t>(m_Count));
        CopyTo(out.data());
        return out;
    }
    // One element, for kernels that read and write in place; false (and out untouched) when
    // T's size is not the stride, the index is out of range or the buffer was released.
    template <typename T>
    bool GetElement(int index, T& out) const {
        if (!ElementInRange(sizeof(T), index)) return false;
        std::memcpy(&out, m_Bytes.data() + static_cast<std::size_t>(index) * sizeof(T), sizeof(T));
        return true;
    }
    template <typename T>
    bool SetElement(int index, const T& value) {
        if (!ElementInRange(sizeof(T), index)) return false;
        std::memcpy(m_Bytes.data() + static_cast<std::size_t>(index) * sizeof(T), &value, sizeof(T));
        return true;
    }
    // Frees the data; the buffer is invalid from then on. A second call does nothing.
    void Release();

    const std::vector<std::uint8_t>& bytes() const { return m_Bytes; }

    ComputeBuffer(int count, int stride);

private:
    bool SetBytes(const void* data, std::size_t elementSize, std::size_t elements);
    void CopyTo(void* out) const;
    bool ElementInRange(std::size_t elementSize, int index) const {
        return !m_Released && elementSize == static_cast<std::size_t>(m_Stride) && index >= 0 && index < m_Count;
    }

    int m_Count;
    int m_Stride;
    bool m_Released = false;
    std::vector<std::uint8_t> m_Bytes;
};

}  // namespace engine::render
