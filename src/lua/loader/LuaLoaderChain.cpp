/*
 * Assembles the loader stages from the inside out and returns the outermost one.
 */
#include "lua/loader/LuaLoaderChain.h"

#include <stdexcept>
#include <utility>

#include "lua/loader/LuaChunkFormat.h"
#include "lua/loader/LuaEncryptionLoader.h"
#include "lua/loader/LuaSignatureLoader.h"

namespace CV::Lua {

LuaLoader BuildLoaderChain(bool protect, std::string_view aesKey, std::string_view aesIV, std::string_view publicKey,
                           LuaLoader baseLoader) {
    if (!baseLoader) throw std::invalid_argument("The Lua loader chain needs a base loader.");
    if (!protect) return baseLoader;
    // The constructor takes the IV before the key, the reverse of this function's parameters.
    LuaEncryptionLoader decrypt(aesIV, aesKey, kLuaCryptFlag, std::move(baseLoader));
    // The signature lies inside the encrypted body, so verification has to wrap decryption.
    return LuaSignatureLoader(publicKey, decrypt);
}

}  // namespace CV::Lua
