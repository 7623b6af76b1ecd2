/*
 * Applies one shared day-night time to the enabled systems, the ocean and the shaders.
 * set_CurrentTime stores the time and then calls UpdateLight on each listed system, which blends
 * its own day and night settings. Forced-ambient mode is a shared switch that turns UpdateLight
 * into a no-op, while the time itself keeps moving. OnEnable and OnDisable keep the list of
 * systems and the scene-change subscription in step.
 */
#include "environment/lighting/DayNightSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Shader.h"
#include "environment/water/Ocean.h"

namespace VorelRP {

namespace {
using Handler = engine::Delegate<void(engine::Scene*, engine::Scene*)>;
}

void DayNightSystem::set_CurrentTime(float value) {
    if (!std::isfinite(value)) {
        engine::Debug::LogError("DayNightSystem.CurrentTime: the time is not a finite number; it stays as it was.");
        return;
    }
    if (engine::Mathf::Approximately(value, s_CurrentTime)) return;
    // Stored before the loop because UpdateLight reads it. A value of 1.5 reaches the ocean and
    // the shader as 1.5, while the lights clamp it to 1.
    s_CurrentTime = value;
    if (WaterSystem::Ocean* ocean = WaterSystem::Ocean::Instance()) ocean->set_currentTime(value);
    for (std::size_t i = 0; i < s_DayNightSystems.size(); ++i)
        if (DayNightSystem* system = s_DayNightSystems[i].Get()) system->UpdateLight();
    engine::render::Shader::SetGlobalFloat("_DayNightTime", s_CurrentTime);
}

// Writes the shader value alone; the stored time and the lights stay as they are.
void DayNightSystem::InitShaderValue(float currentTime) { engine::render::Shader::SetGlobalFloat("_DayNightTime", currentTime); }

void DayNightSystem::EnterForceAmbientMode() {
    // Only the ambient colour jumps to day; the main lights hold their last state until the mode
    // ends.
    engine::RenderSettings::set_ambientLight(s_DayTimeAmbientColor);
    s_InForceMode = true;
}

void DayNightSystem::QuitForceMode() {
    // Cleared before the loop, or UpdateLight would return at once and the time changes made
    // during the mode would not show.
    s_InForceMode = false;
    for (std::size_t i = 0; i < s_DayNightSystems.size(); ++i)
        if (DayNightSystem* system = s_DayNightSystems[i].Get()) system->UpdateLight();
}

void DayNightSystem::UpdateLight() {
    if (s_InForceMode) return;
    const float t = engine::Mathf::Clamp01(s_CurrentTime);
    // Every enabled system writes this one setting, so with several the last in the list wins.
    engine::RenderSettings::set_ambientLight(engine::Color::LerpUnclamped(m_DayTimeAmbientColor, m_NightTimeAmbientColor, t));
    if (engine::Light* light = m_MainLight.Get()) {
        light->set_color(engine::Color::LerpUnclamped(m_DayTimeLightColor, m_NightTimeLightColor, t));
        light->set_intensity(m_DayTimeLightIntensity + t * (m_NightTimeLightIntensity - m_DayTimeLightIntensity));
        // The Euler triples are slerped as vectors before they become a rotation, so the angles
        // halfway are not simply the average of each axis.
        light->transform()->set_rotation(engine::Quaternion::Euler(engine::Vector3::Slerp(m_DayTimeDirection, m_NightTimeDirection, t)));
    }
}

void DayNightSystem::Reset() {
    s_CurrentTime = 0;
    s_InForceMode = false;
    s_DayTimeAmbientColor = engine::Color::white;
}

// Shared by all systems: the one that wakes last supplies the colour for EnterForceAmbientMode.
void DayNightSystem::Awake() { s_DayTimeAmbientColor = m_DayTimeAmbientColor; }

void DayNightSystem::OnEnable() {
    s_DayNightSystems.emplace_back(this);
    engine::SceneManager::activeSceneChanged().Add(Handler::Bind(this, &DayNightSystem::OnActiveSceneChanged));
    UpdateLight();
}

void DayNightSystem::OnDisable() {
    std::erase_if(s_DayNightSystems, [this](const auto& s) { return s.Get() == this || !s; });
    engine::SceneManager::activeSceneChanged().Remove(Handler::Bind(this, &DayNightSystem::OnActiveSceneChanged));
}

void DayNightSystem::OnActiveSceneChanged(engine::Scene*, engine::Scene*) { UpdateLight(); }

void DayNightSystem::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    using engine::serialized::Read;
    resolver.Read(data, "m_MainLight", m_MainLight);
    Read(data, "m_DayTimeLightColor", m_DayTimeLightColor);
    Read(data, "m_DayTimeLightIntensity", m_DayTimeLightIntensity);
    Read(data, "m_DayTimeDirection", m_DayTimeDirection);
    Read(data, "m_DayTimeAmbientColor", m_DayTimeAmbientColor);
    Read(data, "m_NightTimeLightColor", m_NightTimeLightColor);
    Read(data, "m_NightTimeLightIntensity", m_NightTimeLightIntensity);
    Read(data, "m_NightTimeDirection", m_NightTimeDirection);
    Read(data, "m_NightTimeAmbientColor", m_NightTimeAmbientColor);
}

}  // namespace VorelRP
