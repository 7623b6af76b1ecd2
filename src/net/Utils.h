/*
 * Converts between 32-bit integers and four bytes by shifting, so the result depends neither on
 * the host's byte order nor on the pointer's alignment.
 */
#pragma once
// Game-message words are big-endian signed 32-bit integers.
#include <cstdint>

namespace Kestrune {

class Utils {
public:
    static void IntToBytesBigEndian(std::int32_t value, std::uint8_t* bytes) {
        const auto v = static_cast<std::uint32_t>(value);
        bytes[0] = static_cast<std::uint8_t>(v >> 24);
        bytes[1] = static_cast<std::uint8_t>(v >> 16);
        bytes[2] = static_cast<std::uint8_t>(v >> 8);
        bytes[3] = static_cast<std::uint8_t>(v);
    }
    static std::uint32_t BytesToUIntBigEndian(const std::uint8_t* bytes) {
        // Each byte is widened to unsigned before its shift; left as int, a byte of 0x80 or more
        // would be shifted into the sign bit.
        return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
               std::uint32_t{bytes[3]};
    }
    static std::int32_t BytesToIntBigEndian(const std::uint8_t* bytes) {
        return static_cast<std::int32_t>(BytesToUIntBigEndian(bytes));
    }
};

}  // namespace Kestrune
