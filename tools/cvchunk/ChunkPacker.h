#pragma once
// The stored form of one chunk: signature + chunk, and when an AES key is given, that whole
// AES-256-CBC encrypted behind the marker.
#include <optional>
#include <string>
#include <string_view>

#include <openssl/evp.h>

namespace cvchunk {

struct AesSettings {
    std::string key;  // 32 bytes
    std::string iv;   // 16 bytes
};

// RSA PKCS#1 v1.5 SHA-1 over `chunk`; 128 bytes. Throws std::runtime_error.
std::string SignChunk(EVP_PKEY* privateKey, std::string_view chunk);

// Throws std::invalid_argument for a key or IV of the wrong length.
std::string PackChunk(EVP_PKEY* privateKey, std::string_view chunk, const std::optional<AesSettings>& aes);

}  // namespace cvchunk
