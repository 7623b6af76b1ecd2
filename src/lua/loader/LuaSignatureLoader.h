#pragma once
// The signature-verifying stage: the first 128 bytes the inner stage returns are an RSA
// PKCS#1 v1.5 SHA-1 signature over the rest, which is the chunk handed on.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lua/loader/LuaLoader.h"

struct evp_pkey_st;
struct evp_md_st;
struct evp_pkey_ctx_st;

namespace CV::Lua {

class LuaSignatureLoader {
public:
    // `publicKeyBlob` is the Base64 public-key blob (see RsaPublicKeyBlob.h); a malformed
    // blob throws std::invalid_argument.
    LuaSignatureLoader(std::string_view publicKeyBlob, LuaLoader loader);

    // Nothing when the inner stage has nothing; throws LuaLoaderException with
    // "<path> length less than 128!" or "<path> has invalid signature!".
    std::optional<std::string> LoadAndVerify(const std::string& modulePath) const;

    // False for any signature that does not verify, whatever its length or content.
    bool Verify(std::string_view chunk, std::string_view signature) const;

    // A loader that shares this stage's key, so it may outlive this object.
    operator LuaLoader() const;

private:
    LuaLoader m_Loader;
    std::shared_ptr<evp_pkey_st> m_PublicKey;
    std::shared_ptr<evp_md_st> m_Sha1;  // fetched once: a fetch per chunk costs as much as hashing it
    // Shared by the copies of this stage: one thread at a time, like the decrypting stage.
    std::shared_ptr<evp_pkey_ctx_st> m_Verifier;
};

}  // namespace CV::Lua
