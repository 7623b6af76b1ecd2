#pragma once
// The decrypting stage: a stored chunk that starts with the flag is AES-256-CBC decrypted
// (PKCS#7 padding removed) from just after the flag; any other chunk passes unchanged.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lua/loader/LuaLoader.h"

namespace CV {
class AESCBCCryptor;
}

namespace CV::Lua {

class LuaEncryptionLoader {
public:
    // `iv` must be 16 bytes and `key` 32 (AES-256); other lengths throw std::invalid_argument.
    LuaEncryptionLoader(std::string_view iv, std::string_view key, std::string_view flag, LuaLoader loader);

    // Nothing when the inner loader has nothing. A marked chunk that does not decrypt
    // (partial block, bad padding) throws LuaLoaderException naming the module.
    std::optional<std::string> LoadAndDecrypt(const std::string& modulePath) const;

    // An empty flag marks every chunk.
    bool IsEncrypted(std::string_view bytes) const;

    // A loader that shares this stage's state, so it may outlive this object.
    operator LuaLoader() const;

private:
    LuaLoader m_Loader;
    std::shared_ptr<AESCBCCryptor> m_Decryptor;
    std::string m_Flag;
    std::size_t m_FlagLength;
};

}  // namespace CV::Lua
