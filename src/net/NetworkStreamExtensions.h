#pragma once
#include <cstddef>
#include <cstdint>

#include "net/TcpClient.h"

namespace Kestrune {

class NetworkStreamExtensions {
public:
    // One read into buffer + offset; 0 at end of stream or on a socket error.
    static std::size_t ReadSafely(TcpClient& stream, std::uint8_t* buffer, std::size_t offset, std::size_t size);
    // Reads until amount bytes are in; false when a read gives 0.
    static bool ReadExactly(TcpClient& stream, std::uint8_t* buffer, std::size_t amount);
};

}  // namespace Kestrune
