#include "cvchunk/ChunkPacker.h"

#include <openssl/err.h>

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

#include "framework/utility/AESCBCCryptor.h"
#include "lua/loader/LuaChunkFormat.h"

namespace cvchunk {

namespace {

void CheckLength(const char* what, std::string_view text, std::size_t expected) {
    if (text.size() != expected)
        throw std::invalid_argument(std::string(what) + " must be " + std::to_string(expected) + " bytes, got " +
                                    std::to_string(text.size()) + ".");
}

std::string Encrypt(const AesSettings& aes, std::string_view plain) {
    CV::AESCBCCryptor cryptor(CV::AESCBCCryptor::Mode::Encrypt, aes.iv, aes.key);
    std::vector<std::uint8_t> body =
        cryptor.Encrypt(std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()));
    std::string out(CV::Lua::kLuaCryptFlag);
    out.append(body.begin(), body.end());
    return out;
}

}  // namespace

std::string SignChunk(EVP_PKEY* privateKey, std::string_view chunk) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::string signature(static_cast<std::size_t>(EVP_PKEY_get_size(privateKey)), '\0');
    std::size_t length = signature.size();
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha1(), nullptr, privateKey) != 1 ||
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(chunk.data()), chunk.size()) != 1) {
        ERR_clear_error();
        throw std::runtime_error("Cannot sign the chunk.");
    }
    if (length != CV::Lua::kLuaSignatureLength)
        throw std::runtime_error("The signing key gives " + std::to_string(length) +
                                 "-byte signatures; a 1024-bit RSA key is needed.");
    signature.resize(length);
    return signature;
}

std::string PackChunk(EVP_PKEY* privateKey, std::string_view chunk, const std::optional<AesSettings>& aes) {
    if (aes) {
        // Refuse a bad key before spending a signature on it.
        CheckLength("The AES key", aes->key, CV::Lua::kLuaAesKeyLength);
        CheckLength("The AES IV", aes->iv, CV::Lua::kLuaAesIVLength);
    }
    std::string signedChunk = SignChunk(privateKey, chunk);
    signedChunk.append(chunk);
    return aes ? Encrypt(*aes, signedChunk) : signedChunk;
}

}  // namespace cvchunk
