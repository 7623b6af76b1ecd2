#pragma once
// The one custom loader the host adds to its environment. With protection on every chunk
// goes through verify(decrypt(base)): the signature is checked whether or not the chunk was
// marked, so no stored byte can skip it. With protection off the base loader alone.
#include <string_view>

#include "lua/loader/LuaLoader.h"

namespace CV::Lua {

// `protect` is `LuaStartup::m_LuaEncrypt`; `aesKey` must be 32 bytes, `aesIV` 16 and
// `publicKey` the Base64 public-key blob, or std::invalid_argument is thrown. With
// protection off they are not looked at.
LuaLoader BuildLoaderChain(bool protect, std::string_view aesKey, std::string_view aesIV, std::string_view publicKey,
                           LuaLoader baseLoader);

}  // namespace CV::Lua
