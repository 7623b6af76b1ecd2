#pragma once
// The stored form of a protected chunk: an optional marker in front of an AES-256-CBC body
// that holds a 128-byte RSA PKCS#1 v1.5 SHA-1 signature followed by the Lua source.
#include <cstddef>
#include <string_view>

namespace CV::Lua {

// The marker of encrypted chunks; `LuaManager::kLuaCryptFlag` is this.
inline constexpr std::string_view kLuaCryptFlag = "Velmora";

// The signature in front of every chunk while protection is on.
inline constexpr std::size_t kLuaSignatureLength = 128;

// The texts the decrypting stage is built from: an AES-256 key and a CBC vector.
inline constexpr std::size_t kLuaAesKeyLength = 32;
inline constexpr std::size_t kLuaAesIVLength = 16;

}  // namespace CV::Lua
