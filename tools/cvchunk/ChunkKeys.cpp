#include "cvchunk/ChunkKeys.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <stdexcept>

#include "lua/loader/RsaPublicKeyBlob.h"

namespace cvchunk {

namespace {

using BioPtr = std::unique_ptr<BIO, decltype(&BIO_free)>;
using BigNumPtr = std::unique_ptr<BIGNUM, decltype(&BN_free)>;

std::string OpenSslError() {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown OpenSSL error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

BioPtr OpenFile(const std::filesystem::path& pem) {
    BioPtr bio(BIO_new_file(pem.c_str(), "rb"), BIO_free);
    if (!bio) throw std::runtime_error("Cannot open " + pem.string() + ": " + OpenSslError());
    return bio;
}

KeyPtr RequireRsa(EVP_PKEY* key, const std::filesystem::path& pem, const char* what) {
    if (!key) throw std::runtime_error("Cannot read " + std::string(what) + " from " + pem.string() + ": " + OpenSslError());
    KeyPtr owned(key, EVP_PKEY_free);
    if (!EVP_PKEY_is_a(key, "RSA")) throw std::runtime_error(pem.string() + " does not hold an RSA key.");
    return owned;
}

std::string ToPem(int (*write)(BIO*, EVP_PKEY*), EVP_PKEY* key) {
    BioPtr bio(BIO_new(BIO_s_mem()), BIO_free);
    if (!bio || write(bio.get(), key) != 1) throw std::runtime_error("Cannot write PEM: " + OpenSslError());
    char* data = nullptr;
    long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
}

int WritePrivate(BIO* bio, EVP_PKEY* key) {
    return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
}

int WritePublic(BIO* bio, EVP_PKEY* key) { return PEM_write_bio_PUBKEY(bio, key); }

BigNumPtr Param(EVP_PKEY* key, const char* name) {
    BIGNUM* value = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &value) != 1)
        throw std::invalid_argument("The key has no RSA " + std::string(name) + ": " + OpenSslError());
    return BigNumPtr(value, BN_free);
}

}  // namespace

KeyPtr GenerateKeyPair() {
    EVP_PKEY* key = EVP_RSA_gen(1024);
    if (!key) throw std::runtime_error("Cannot generate an RSA key: " + OpenSslError());
    return KeyPtr(key, EVP_PKEY_free);
}

KeyPtr ReadPrivateKey(const std::filesystem::path& pem) {
    BioPtr bio = OpenFile(pem);
    return RequireRsa(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), pem, "a private key");
}

KeyPtr ReadPublicKey(const std::filesystem::path& pem) {
    BioPtr bio = OpenFile(pem);
    return RequireRsa(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), pem, "a public key");
}

std::string PrivateKeyPem(EVP_PKEY* key) { return ToPem(WritePrivate, key); }
std::string PublicKeyPem(EVP_PKEY* key) { return ToPem(WritePublic, key); }

std::string PublicKeyBlob(EVP_PKEY* key) {
    if (!EVP_PKEY_is_a(key, "RSA")) throw std::invalid_argument("The key is not an RSA key.");
    BigNumPtr n = Param(key, OSSL_PKEY_PARAM_RSA_N);
    BigNumPtr e = Param(key, OSSL_PKEY_PARAM_RSA_E);
    if (BN_num_bits(n.get()) != 1024)
        throw std::invalid_argument("The key has " + std::to_string(BN_num_bits(n.get())) + " bits; 1024 are needed.");
    CV::Lua::RsaPublicKey publicKey;
    publicKey.modulus.resize(CV::Lua::kRsaModulusLength);
    BN_bn2binpad(n.get(), reinterpret_cast<unsigned char*>(publicKey.modulus.data()),
                 static_cast<int>(publicKey.modulus.size()));
    BN_ULONG exponent = BN_get_word(e.get());
    if (exponent > 0xFFFFFFFFu) throw std::invalid_argument("The key's public exponent does not fit 32 bits.");
    publicKey.exponent = static_cast<std::uint32_t>(exponent);
    return CV::Lua::EncodeRsaPublicKeyBlob(publicKey);
}

}  // namespace cvchunk
