#pragma once
// An uninitialised heap byte array that knows its capacity.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace Kestrune {

struct ByteBuffer {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t capacity = 0;

    static ByteBuffer Allocate(std::size_t capacity) {
        return {capacity ? std::make_unique_for_overwrite<std::uint8_t[]>(capacity) : nullptr, capacity};
    }
    std::uint8_t* data() const { return bytes.get(); }
};

}  // namespace Kestrune
