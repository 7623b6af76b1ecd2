#pragma once
// AES in CBC mode with PKCS#7 padding. Key and vector come as text (their UTF-8 bytes);
// note the order: vector first, then key. Every call is one whole message starting from
// the stored vector, so equal plain texts give equal cipher texts. One thread at a time.
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace CV {

// Wrong key or vector sizes, partial blocks and bad padding.
class CryptographicException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AESCBCCryptor {
public:
    enum class Mode : std::int32_t { Encrypt = 0, Decrypt = 1, Both = 2 };

    // The vector must be 16 bytes; the key 16, 24 or 32 (AES-128, -192, -256).
    AESCBCCryptor(Mode mode, std::string_view iv, std::string_view key);
    ~AESCBCCryptor();
    AESCBCCryptor(const AESCBCCryptor&) = delete;
    AESCBCCryptor& operator=(const AESCBCCryptor&) = delete;

    // `length` bytes from `offset`; a negative length means up to the end.
    std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> plainText, int offset = 0, int length = -1);
    std::vector<std::uint8_t> Decrypt(std::span<const std::uint8_t> cipherText, int offset = 0, int length = -1);
    // The whole cipher text decrypted straight into a string (no byte vector on the way).
    std::string DecryptToString(std::span<const std::uint8_t> cipherText);

    // Replace one transform from raw bytes; the other keeps its key and vector.
    void UpdateEncryptIVnKey(std::span<const std::uint8_t> iv, std::span<const std::uint8_t> key);
    void UpdateDecryptIVnKey(std::span<const std::uint8_t> iv, std::span<const std::uint8_t> key);

    // Releases both transforms once; later calls do nothing.
    void Dispose();

private:
    class Transform;
    Transform* transform(Transform* transform, const char* verb) const;
    static std::span<const std::uint8_t> Slice(std::span<const std::uint8_t> input, int offset, int length,
                                               const char* argument);

    std::unique_ptr<Transform> m_Encryptor;
    std::unique_ptr<Transform> m_Decryptor;
    bool m_Disposed = false;
};

namespace Common {
// The scripts' copy behaves the same.
using CV::AESCBCCryptor;
}  // namespace Common

}  // namespace CV
