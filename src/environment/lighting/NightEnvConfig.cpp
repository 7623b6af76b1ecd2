/*
 * Uploads one fixed night colour when enabled and again at each change of the scene time. It
 * registers in SceneConfigList but leaves UpdateSetting empty, so the per-frame walk writes
 * nothing for it.
 */
#include "environment/lighting/NightEnvConfig.h"

#include "engine/assets/Serialized.h"
#include "engine/render/Shader.h"
#include "environment/lighting/SceneTime.h"

namespace VorelRP {

// A changed field shows only after the next call.
void NightEnvConfig::UpdateColor() { engine::render::Shader::SetGlobalColor("DNS_NightTimeEnvColor", m_NightTimeEnvColor); }

void NightEnvConfig::OnEnable() {
    SceneTime::TimeChanged().Add(engine::Delegate<void()>::Bind(this, &NightEnvConfig::UpdateColor));
    SceneConfigList::instance().Add(this);
    UpdateColor();
}

void NightEnvConfig::OnDisable() {
    SceneTime::TimeChanged().Remove(engine::Delegate<void()>::Bind(this, &NightEnvConfig::UpdateColor));
    SceneConfigList::instance().Remove(this);
}

void NightEnvConfig::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::serialized::Read(data, "m_NightTimeEnvColor", m_NightTimeEnvColor);
}

}  // namespace VorelRP
