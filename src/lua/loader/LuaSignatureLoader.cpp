#include "lua/loader/LuaSignatureLoader.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <stdexcept>
#include <utility>

#include "lua/loader/LuaChunkFormat.h"
#include "lua/loader/RsaPublicKeyBlob.h"

namespace CV::Lua {

namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using BigNum = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;

[[noreturn]] void Fail(const char* what) {
    ERR_clear_error();
    throw std::runtime_error(std::string("Cannot build the RSA verification key: ") + what + ".");
}

std::shared_ptr<EVP_PKEY> MakePublicKey(const RsaPublicKey& key) {
    BigNum n(BN_bin2bn(reinterpret_cast<const unsigned char*>(key.modulus.data()), static_cast<int>(key.modulus.size()),
                       nullptr));
    BigNum e(BN_new());
    if (!n || !e || BN_set_word(e.get(), key.exponent) != 1) Fail("out of memory");
    ParamBuilder builder(OSSL_PARAM_BLD_new());
    if (!builder || OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(builder.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1)
        Fail("parameters");
    Params params(OSSL_PARAM_BLD_to_param(builder.get()));
    KeyContext context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1) Fail("RSA context");
    EVP_PKEY* pkey = nullptr;
    if (EVP_PKEY_fromdata(context.get(), &pkey, EVP_PKEY_PUBLIC_KEY, params.get()) != 1 || !pkey)
        Fail("key from modulus and exponent");
    return std::shared_ptr<EVP_PKEY>(pkey, EVP_PKEY_free);
}

}  // namespace

LuaSignatureLoader::LuaSignatureLoader(std::string_view publicKeyBlob, LuaLoader loader)
    : m_Loader(std::move(loader)), m_PublicKey(MakePublicKey(ParseRsaPublicKeyBlob(publicKeyBlob))),
      m_Sha1(EVP_MD_fetch(nullptr, "SHA1", nullptr), EVP_MD_free) {
    if (!m_Loader) throw std::invalid_argument("LuaSignatureLoader needs an inner loader.");
    if (!m_Sha1) Fail("no SHA-1 digest");
    // PKCS#1 v1.5 over a SHA-1 DigestInfo, set up once: a context per chunk costs a key
    // context and a provider look-up each time.
    KeyContext verifier(EVP_PKEY_CTX_new_from_pkey(nullptr, m_PublicKey.get(), nullptr));
    if (!verifier || EVP_PKEY_verify_init(verifier.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(verifier.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_CTX_set_signature_md(verifier.get(), m_Sha1.get()) != 1)
        Fail("verification context");
    m_Verifier = std::shared_ptr<EVP_PKEY_CTX>(verifier.release(), EVP_PKEY_CTX_free);
}

bool LuaSignatureLoader::Verify(std::string_view chunk, std::string_view signature) const {
    // The SHA-1 of the chunk, then the signature checked against it with the context made once.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    bool ok = EVP_Digest(chunk.data(), chunk.size(), digest, &digestLength, m_Sha1.get(), nullptr) == 1 &&
              EVP_PKEY_verify(m_Verifier.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                              digest, digestLength) == 1;
    // A refused signature leaves reasons on the thread's error queue; they mean nothing later.
    ERR_clear_error();
    return ok;
}

std::optional<std::string> LuaSignatureLoader::LoadAndVerify(const std::string& modulePath) const {
    std::optional<std::string> bytes = m_Loader(modulePath);
    if (!bytes) return std::nullopt;
    if (bytes->size() < kLuaSignatureLength) throw LuaLoaderException(modulePath + " length less than 128!");
    std::string_view all(*bytes);
    if (!Verify(all.substr(kLuaSignatureLength), all.substr(0, kLuaSignatureLength)))
        throw LuaLoaderException(modulePath + " has invalid signature!");
    bytes->erase(0, kLuaSignatureLength);
    return bytes;
}

LuaSignatureLoader::operator LuaLoader() const {
    return [stage = *this](const std::string& modulePath) { return stage.LoadAndVerify(modulePath); };
}

}  // namespace CV::Lua
