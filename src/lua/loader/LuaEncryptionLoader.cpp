/*
 * Wraps an inner loader and decrypts the chunks that carry the flag. The constructor checks its
 * inputs and prepares one decryptor, which later loads and copies of the stage share.
 */
#include "lua/loader/LuaEncryptionLoader.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <utility>

#include "framework/utility/AESCBCCryptor.h"
#include "lua/loader/LuaChunkFormat.h"

namespace CV::Lua {

namespace {

void CheckLength(std::string_view what, std::string_view text, std::size_t expected) {
    if (text.size() != expected)
        throw std::invalid_argument("The Lua chunk " + std::string(what) + " must be " + std::to_string(expected) +
                                    " bytes, got " + std::to_string(text.size()) + ".");
}

}  // namespace

// iv comes before key, and both are string views; the length checks turn a swapped pair into an
// exception.
LuaEncryptionLoader::LuaEncryptionLoader(std::string_view iv, std::string_view key, std::string_view flag,
                                         LuaLoader loader)
    : m_Loader(std::move(loader)), m_Flag(flag), m_FlagLength(flag.size()) {
    CheckLength("AES IV", iv, kLuaAesIVLength);
    CheckLength("AES key", key, kLuaAesKeyLength);
    // Tests the member, because the parameter has already been moved from.
    if (!m_Loader) throw std::invalid_argument("LuaEncryptionLoader needs an inner loader.");
    m_Decryptor = std::make_shared<AESCBCCryptor>(AESCBCCryptor::Mode::Decrypt, iv, key);
}

bool LuaEncryptionLoader::IsEncrypted(std::string_view bytes) const {
    // A chunk shorter than the flag cannot carry it and counts as plain.
    if (bytes.size() < m_FlagLength) return false;
    return bytes.substr(0, m_FlagLength) == m_Flag;
}

std::optional<std::string> LuaEncryptionLoader::LoadAndDecrypt(const std::string& modulePath) const {
    std::optional<std::string> bytes = m_Loader(modulePath);
    if (!bytes || !IsEncrypted(*bytes)) return bytes;
    std::span<const std::uint8_t> body(reinterpret_cast<const std::uint8_t*>(bytes->data()) + m_FlagLength,
                                       bytes->size() - m_FlagLength);
    // Only the decryption is inside the try, so exceptions from the inner loader pass through
    // unchanged.
    try {
        return m_Decryptor->DecryptToString(body);
    } catch (const std::exception& e) {
        throw LuaLoaderException(modulePath + " cannot be decrypted: " + e.what());
    }
}

LuaEncryptionLoader::operator LuaLoader() const {
    // Captures a copy of the stage, not this; the copy holds the decryptor through its shared
    // pointer.
    return [stage = *this](const std::string& modulePath) { return stage.LoadAndDecrypt(modulePath); };
}

}  // namespace CV::Lua
