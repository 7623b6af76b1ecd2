#pragma once
#include <string>

#include "framework/Startup.h"

namespace CV::Lua {

// Settings of the Lua host. Key, IV and public key belong to the content pipeline that
// signs and encrypts the chunks; they are settings, never constants of the code.
class LuaStartup : public SystemStartup {
public:
    ENGINE_TYPE_NAME("CV.Lua.LuaStartup")
    bool m_LuaEncrypt = false;
    std::string m_AesKey;     // 32 printable ASCII characters
    std::string m_AesIV;      // 16 printable ASCII characters
    std::string m_PublicKey;  // Base64 of the RSA public-key blob

    bool luaEncrypt() const { return m_LuaEncrypt; }
    void Deserialize(const nlohmann::json& data) override;
    SystemBase* CreateSystem(GameManager& manager) override;
};

}  // namespace CV::Lua
