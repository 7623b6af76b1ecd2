#pragma once
// The verification key's text form: Base64 of a 148-byte public-key blob in the CryptoAPI
// layout (little-endian): type 6, version 2, two zero bytes, algorithm 0x0000A400, "RSA1",
// bit length 1024, public exponent, then the 128-byte modulus, least significant byte first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace CV::Lua {

struct RsaPublicKey {
    std::string modulus;  // big-endian, kRsaModulusLength bytes
    std::uint32_t exponent = 0;
};

inline constexpr std::size_t kRsaModulusLength = 128;
inline constexpr std::size_t kRsaPublicKeyBlobLength = 148;
inline constexpr std::size_t kRsaPublicKeyBlobTextLength = 200;

// Throws std::invalid_argument saying what is wrong; surrounding whitespace is ignored.
// Only 1024-bit keys with exponent 65537 are taken.
RsaPublicKey ParseRsaPublicKeyBlob(std::string_view base64);

// The Base64 text of the blob; throws std::invalid_argument for a key of another form.
std::string EncodeRsaPublicKeyBlob(const RsaPublicKey& key);

}  // namespace CV::Lua
