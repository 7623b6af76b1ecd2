/*
 * Encrypts and decrypts byte ranges with AES in CBC mode through OpenSSL's EVP interface. The
 * cryptor holds one Transform per direction its mode allows, each with its own copy of key and
 * vector and a context it reuses. A call fetches the Transform for its direction and runs it over
 * the chosen slice, starting from the stored vector each time. Calls in the same direction share
 * that context, so they must not overlap on one object.
 */
#include "framework/utility/AESCBCCryptor.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <string>

namespace CV {

namespace {

constexpr std::size_t kBlockSize = 16;

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The key length alone picks the AES variant; null for other lengths becomes an exception in the
// Transform constructor.
const EVP_CIPHER* CipherFor(std::size_t keySize) {
    switch (keySize) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: return nullptr;
    }
}

}  // namespace

// One direction with its own key and vector; the key material is wiped when it goes.
class AESCBCCryptor::Transform {
public:
    Transform(bool encrypt, std::span<const std::uint8_t> iv, std::span<const std::uint8_t> key)
        : m_Encrypt(encrypt), m_Cipher(CipherFor(key.size())), m_Key(key.begin(), key.end()),
          m_IV(iv.begin(), iv.end()) {
        // Both size checks come before the context is created: a constructor that throws never
        // reaches its destructor, so nothing would free the context.
        if (!m_Cipher)
            throw CryptographicException("AES key must be 16, 24 or 32 bytes, got " + std::to_string(key.size()) +
                                         ".");
        if (iv.size() != kBlockSize)
            throw CryptographicException("AES initialisation vector must be 16 bytes, got " +
                                         std::to_string(iv.size()) + ".");
        m_Context = EVP_CIPHER_CTX_new();
        if (!m_Context) throw CryptographicException("Cannot create an AES context.");
    }
    ~Transform() {
        EVP_CIPHER_CTX_free(m_Context);
        // A plain memset just before the memory is freed could be optimised away; OPENSSL_cleanse
        // is not.
        OPENSSL_cleanse(m_Key.data(), m_Key.size());
        OPENSSL_cleanse(m_IV.data(), m_IV.size());
    }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    // Into a vector of bytes or straight into a string, whichever the caller keeps.
    template <typename Out>
    Out Apply(std::span<const std::uint8_t> input) {
        // Empty input passes this test but fails in the final step, because padded cipher text has
        // at least one block.
        if (!m_Encrypt && input.size() % kBlockSize != 0)
            throw CryptographicException("The cipher text is not a whole number of 16-byte blocks.");
        // Starting over on every call resets the vector and drops buffered bytes, so messages do
        // not chain and a failed call leaves nothing behind for the next.
        if (EVP_CipherInit_ex(m_Context, m_Cipher, nullptr, m_Key.data(), m_IV.data(), m_Encrypt ? 1 : 0) != 1)
            throw CryptographicException("Cannot initialise the AES transform.");
        // Padding adds 1 to 16 bytes: 5 bytes of input become 16, and 16 become 32. The extra
        // block covers the worst case, and the resize at the end cuts off the unused part.
        Out output(input.size() + kBlockSize, typename Out::value_type());
        auto* out = reinterpret_cast<std::uint8_t*>(output.data());
        int written = 0;
        std::size_t total = 0;
        // EVP takes int lengths; feed large inputs in pieces.
        constexpr std::size_t kPiece = 1u << 30;
        // A piece is a whole number of blocks and fits an int; 2.5 GiB goes through as 1, 1 and
        // 0.5 GiB. Output may lag behind input, so its position is counted separately in total.
        for (std::size_t done = 0; done < input.size(); done += kPiece) {
            std::size_t piece = std::min(kPiece, input.size() - done);
            if (EVP_CipherUpdate(m_Context, out + total, &written, input.data() + done,
                                 static_cast<int>(piece)) != 1)
                throw CryptographicException("AES transform failed.");
            total += static_cast<std::size_t>(written);
        }
        // Encryption writes the padded last block here; decryption checks and removes the padding,
        // which is where a wrong key usually shows.
        if (EVP_CipherFinal_ex(m_Context, out + total, &written) != 1)
            throw CryptographicException(m_Encrypt ? "AES transform failed." : "The padding is invalid.");
        total += static_cast<std::size_t>(written);
        output.resize(total);
        return output;
    }

private:
    bool m_Encrypt;
    const EVP_CIPHER* m_Cipher;
    std::vector<std::uint8_t> m_Key;
    std::vector<std::uint8_t> m_IV;
    EVP_CIPHER_CTX* m_Context = nullptr;
};

// A mode that is neither Encrypt nor Decrypt gets both directions.
AESCBCCryptor::AESCBCCryptor(Mode mode, std::string_view iv, std::string_view key) {
    if (mode != Mode::Decrypt) m_Encryptor = std::make_unique<Transform>(true, Bytes(iv), Bytes(key));
    if (mode != Mode::Encrypt) m_Decryptor = std::make_unique<Transform>(false, Bytes(iv), Bytes(key));
}

AESCBCCryptor::~AESCBCCryptor() = default;

std::vector<std::uint8_t> AESCBCCryptor::Encrypt(std::span<const std::uint8_t> plainText, int offset, int length) {
    return transform(m_Encryptor.get(), "encrypt")->Apply<std::vector<std::uint8_t>>(Slice(plainText, offset, length, "plainText"));
}

std::vector<std::uint8_t> AESCBCCryptor::Decrypt(std::span<const std::uint8_t> cipherText, int offset, int length) {
    return transform(m_Decryptor.get(), "decrypt")->Apply<std::vector<std::uint8_t>>(Slice(cipherText, offset, length, "cipherText"));
}

std::string AESCBCCryptor::DecryptToString(std::span<const std::uint8_t> cipherText) {
    return transform(m_Decryptor.get(), "decrypt")->Apply<std::string>(cipherText);
}

AESCBCCryptor::Transform* AESCBCCryptor::transform(Transform* transform, const char* verb) const {
    // Tested first, because Dispose empties both pointers and the next test would then blame the
    // mode.
    if (m_Disposed) throw std::logic_error("The AES cryptor has been disposed.");
    if (!transform)
        throw std::logic_error(std::string("The AES cryptor was not made to ") + verb + ".");
    return transform;
}

std::span<const std::uint8_t> AESCBCCryptor::Slice(std::span<const std::uint8_t> input, int offset, int length,
                                                   const char* argument) {
    // An offset equal to the size is allowed and gives an empty slice.
    if (offset < 0 || static_cast<std::size_t>(offset) > input.size())
        throw std::out_of_range(std::string("Offset is outside ") + argument + ".");
    std::size_t available = input.size() - static_cast<std::size_t>(offset);
    // Compared with what remains, so offset and length are never added and cannot overflow. For 20
    // bytes and offset 4, length 16 fits, 17 throws, and a negative length takes all 16.
    if (length >= 0 && static_cast<std::size_t>(length) > available)
        throw std::out_of_range(std::string("Offset and length run past the end of ") + argument + ".");
    std::size_t count = length < 0 ? available : static_cast<std::size_t>(length);
    return input.subspan(static_cast<std::size_t>(offset), count);
}

void AESCBCCryptor::UpdateEncryptIVnKey(std::span<const std::uint8_t> iv, std::span<const std::uint8_t> key) {
    if (m_Disposed) throw std::logic_error("The AES cryptor has been disposed.");
    // The new Transform is complete before it replaces the old one, so a bad key or vector size
    // throws and leaves the old one working. This also adds a direction the mode left out.
    m_Encryptor = std::make_unique<Transform>(true, iv, key);
}

void AESCBCCryptor::UpdateDecryptIVnKey(std::span<const std::uint8_t> iv, std::span<const std::uint8_t> key) {
    if (m_Disposed) throw std::logic_error("The AES cryptor has been disposed.");
    m_Decryptor = std::make_unique<Transform>(false, iv, key);
}

// Destroying the Transforms wipes their keys. A second call does nothing, while later use or key
// updates throw.
void AESCBCCryptor::Dispose() {
    if (m_Disposed) return;
    m_Disposed = true;
    m_Encryptor.reset();
    m_Decryptor.reset();
}

}  // namespace CV
