/*
 * Turns bytes into a 128-bit value with OpenSSL's MD5 and prints it as hex. The text overload
 * forwards to the byte overload, whose digest FromBytes packs first byte highest; ToString reads
 * the words back in that order.
 */
#include "engine/core/Hash128.h"

#include <openssl/evp.h>

namespace engine {

Hash128 Hash128::Compute(std::string_view text) {
    return Compute(std::span<const std::byte>(reinterpret_cast<const std::byte*>(text.data()), text.size()));
}

Hash128 Hash128::Compute(std::span<const std::byte> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // A failed digest gives the all-zero hash, for which isValid() is false.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_md5(), nullptr) != 1 || size != 16) return {};
    unsigned char fixed[16];
    for (int i = 0; i < 16; ++i) fixed[i] = digest[i];
    return FromBytes(fixed);
}

Hash128 Hash128::FromBytes(const unsigned char (&bytes)[16]) {
    Hash128 h;
    for (int i = 0; i < 8; ++i) {
        h.u64_0 = (h.u64_0 << 8) | bytes[i];
        h.u64_1 = (h.u64_1 << 8) | bytes[8 + i];
    }
    return h;
}

std::string Hash128::ToString() const {
    static const char* kHex = "0123456789abcdef";
    std::string out(32, '0');
    for (int i = 0; i < 16; ++i) {
        // i counts hex digits from the low end, so i = 0 fills characters 15 and 31.
        out[15 - i] = kHex[(u64_0 >> (4 * i)) & 15];
        out[31 - i] = kHex[(u64_1 >> (4 * i)) & 15];
    }
    return out;
}

}  // namespace engine
