/*
 * Turns the socket's partial reads into exact-length ones, folding end of stream and errors into a
 * count of 0.
 */
#include "net/NetworkStreamExtensions.h"

namespace Kestrune {

std::size_t NetworkStreamExtensions::ReadSafely(TcpClient& stream, std::uint8_t* buffer, std::size_t offset,
                                                std::size_t size) {
    const std::ptrdiff_t n = stream.Receive(buffer + offset, size);
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

bool NetworkStreamExtensions::ReadExactly(TcpClient& stream, std::uint8_t* buffer, std::size_t amount) {
    std::size_t filled = 0;
    while (filled < amount) {
        // A read may return less than asked: wanting 10 and getting 4, the next pass asks for 6 at
        // offset 4.
        const std::size_t n = ReadSafely(stream, buffer, filled, amount - filled);
        if (n == 0) return false;
        filled += n;
    }
    return true;
}

}  // namespace Kestrune
