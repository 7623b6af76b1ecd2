/*
 * Fills the build settings from JSON and keeps one shared instance, loaded on first use or created
 * with default values when the asset is missing.
 */
#include "startup/content/BuiltinConfig.h"

#include "engine/assets/Resources.h"
#include "engine/assets/Serialized.h"

namespace Corvane::Addressable {

void BuiltinConfig::Deserialize(const nlohmann::json& data) {
    using engine::serialized::Read;
    Read(data, "m_Tag", m_Tag);
    Read(data, "m_UpdateUrl", m_UpdateUrl);
    Read(data, "m_PreloadUrl", m_PreloadUrl);
    Read(data, "m_Channel", m_Channel);
    Read(data, "m_MaxDownloadBytes", m_MaxDownloadBytes);
}

BuiltinConfig* BuiltinConfig::Instance() {
    if (auto* live = s_Instance.Get()) return live;
    BuiltinConfig* config = engine::Resources::Load<BuiltinConfig>(kAssetName);
    if (!config) {
        config = engine::Object::Create<BuiltinConfig>();
        // Only an instance created here is remembered as owned; ResetInstance merely forgets one
        // that came from Resources and does not destroy it.
        s_Owned = config;
    }
    s_Instance = config;
    return config;
}

void BuiltinConfig::ResetInstance() {
    if (s_Owned && s_Instance.Get() == s_Owned) engine::Object::DestroyImmediate(s_Owned);
    s_Owned = nullptr;
    s_Instance.Reset();
}

}  // namespace Corvane::Addressable
