// A stored Lua chunk through the protected loader chain (marker, AES-256-CBC, RSA signature).
// The first input byte picks the form: even, the rest is the stored bytes as they are; odd,
// the rest is the signed text, signed and encrypted here with the target's own keys so the
// stages after the checks are reached too.
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "lua/loader/LuaChunkFormat.h"
#include "lua/loader/LuaLoader.h"
#include "lua/loader/LuaLoaderChain.h"
#include "lua/loader/RsaPublicKeyBlob.h"
#include "support/FuzzSupport.h"

namespace {

// Runs a stored chunk through a loader chain built once around a freshly generated RSA key. Keys
// gives the chain the public half and keeps the private half for Protect, which builds a chunk the
// chain should accept. The entry point places either raw or protected bytes in stored, and the
// chain's read callback hands them back when the module is asked for. The AES key and IV are
// passed to OpenSSL as bare pointers, so they must stay 32 and 16 bytes long.
constexpr std::string_view kKey = "fuzz-key-of-thirty-two-bytes-AES";
constexpr std::string_view kIV = "fuzz-iv-16-bytes";

// The read callback captures this, so the object must stay at one address for as long as the chain
// is used; the entry point keeps it in a static.
struct Keys {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{EVP_RSA_gen(1024), EVP_PKEY_free};
    std::string stored;
    CV::Lua::LuaLoader chain;

    Keys() {
        // Starting from null makes OpenSSL allocate both numbers, which is why they are freed
        // below.
        BIGNUM* n = nullptr;
        BIGNUM* e = nullptr;
        EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_N, &n);
        EVP_PKEY_get_bn_param(key.get(), OSSL_PKEY_PARAM_RSA_E, &e);
        CV::Lua::RsaPublicKey pub;
        pub.modulus.assign(CV::Lua::kRsaModulusLength, '\0');
        // Writes the modulus big-endian, padded with leading zeros to the full fixed length.
        BN_bn2binpad(n, reinterpret_cast<unsigned char*>(pub.modulus.data()), static_cast<int>(pub.modulus.size()));
        pub.exponent = static_cast<std::uint32_t>(BN_get_word(e));
        BN_free(n);
        BN_free(e);
        chain = CV::Lua::BuildLoaderChain(true, kKey, kIV, CV::Lua::EncodeRsaPublicKeyBlob(pub),
                                          [this](const std::string&) { return std::optional<std::string>(stored); });
    }

    // Builds flag + AES(signature + text). With the 1024-bit key the signature takes 128 bytes, so
    // a 10-byte text gives 138 bytes to encrypt.
    std::string Protect(std::string_view text) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        std::string signed_(static_cast<std::size_t>(EVP_PKEY_get_size(key.get())), '\0');
        // Goes in as the buffer's capacity and comes back as the signature's real length, which
        // the resize below applies.
        std::size_t length = signed_.size();
        EVP_DigestSignInit(md.get(), nullptr, EVP_sha1(), nullptr, key.get());
        EVP_DigestSign(md.get(), reinterpret_cast<unsigned char*>(signed_.data()), &length,
                       reinterpret_cast<const unsigned char*>(text.data()), text.size());
        signed_.resize(length);
        signed_.append(text);
        std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> aes(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
        EVP_EncryptInit_ex(aes.get(), EVP_aes_256_cbc(), nullptr, reinterpret_cast<const unsigned char*>(kKey.data()),
                           reinterpret_cast<const unsigned char*>(kIV.data()));
        // Padding adds 1 to 16 bytes, so one spare block is enough. For 138 bytes the update
        // writes 128 and the final call 16, making 144.
        std::string out(signed_.size() + 16, '\0');
        int n = 0, tail = 0;
        EVP_EncryptUpdate(aes.get(), reinterpret_cast<unsigned char*>(out.data()), &n,
                          reinterpret_cast<const unsigned char*>(signed_.data()), static_cast<int>(signed_.size()));
        EVP_EncryptFinal_ex(aes.get(), reinterpret_cast<unsigned char*>(out.data()) + n, &tail);
        out.resize(static_cast<std::size_t>(n + tail));
        return std::string(CV::Lua::kLuaCryptFlag) + out;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    // Static, so the costly key generation happens once per process, not once per input.
    static Keys s_Keys;
    // The form byte must exist before data[0] is read and size - 1 is taken.
    if (size == 0) return 0;
    std::string_view rest = fuzz::Text(data + 1, size - 1);
    s_Keys.stored = data[0] % 2 == 0 ? std::string(rest) : s_Keys.Protect(rest);
    try {
        auto chunk = s_Keys.chain("fuzz.module");
        // Only the signed form has a known answer: the chain must return exactly the text without
        // flag, signature or padding.
        if (data[0] % 2 == 1 && (!chunk || *chunk != rest)) fuzz::Broken("a chunk signed with the right key did not load as signed");
    } catch (const std::exception&) {
        // Refused: what the binding layer turns into the require's error.
    }
    return 0;
}
