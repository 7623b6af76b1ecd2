#pragma once
// RSA keys of the chunk pipeline: PEM files for the signer, the Base64 public-key blob for
// the client's settings.
#include <filesystem>
#include <memory>
#include <string>

#include <openssl/evp.h>

namespace cvchunk {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// An RSA-1024 pair with exponent 65537.
KeyPtr GenerateKeyPair();
// Throw std::runtime_error naming the file.
KeyPtr ReadPrivateKey(const std::filesystem::path& pem);
KeyPtr ReadPublicKey(const std::filesystem::path& pem);
std::string PrivateKeyPem(EVP_PKEY* key);
std::string PublicKeyPem(EVP_PKEY* key);
// Throws std::invalid_argument for a key the client cannot take (not RSA-1024, e != 65537).
std::string PublicKeyBlob(EVP_PKEY* key);

}  // namespace cvchunk
