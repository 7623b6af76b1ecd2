#pragma once
// The build's settings asset "BuiltinConfig": tag, update and preload endpoints, channel.
#include <string>

#include "engine/assets/ScriptableObject.h"

namespace Corvane::Addressable {

class BuiltinConfig : public engine::ScriptableObject {
public:
    ENGINE_TYPE_NAME("Corvane.Addressable.BuiltinConfig")
    static constexpr const char* kAssetName = "BuiltinConfig";

    const std::string& Tag() const { return m_Tag; }
    const std::string& UpdateUrl() const { return m_UpdateUrl; }
    const std::string& PreloadUrl() const { return m_PreloadUrl; }
    int Channel() const { return m_Channel; }

    void Deserialize(const nlohmann::json& data) override;

    // Loaded from the built-in asset folder on first read; an empty instance when missing.
    static BuiltinConfig* Instance();
    // Forgets the instance (tests).
    static void ResetInstance();

    std::string m_Tag;
    std::string m_UpdateUrl;
    std::string m_PreloadUrl;
    int m_Channel = 0;

private:
    static inline engine::ObjRef<BuiltinConfig> s_Instance;
    static inline BuiltinConfig* s_Owned = nullptr;
};

}  // namespace Corvane::Addressable
