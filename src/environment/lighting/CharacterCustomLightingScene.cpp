/*
 * Blends a scene's character lighting between day and night by the scene time and uploads it as
 * global shader values. UpdateColor only fills DNS_LightColor and DNS_EnvColor; UpdateSetting
 * uploads them, so it has to run second. The instances share one static list: enabling one
 * unregisters its predecessor from SceneConfigList, and disabling the active one registers the
 * predecessor again. A time change recomputes the active instance alone, and the new values reach
 * the shaders at its next UpdateSetting.
 */
#include "environment/lighting/CharacterCustomLightingScene.h"

#include <algorithm>
#include <string>

#include "engine/render/Shader.h"
#include "environment/Serialized.h"
#include "environment/lighting/SceneTime.h"

namespace VorelRP {

using engine::render::Shader;

namespace {
// Null when nothing is enabled, and also when the last reference no longer points to a live
// instance.
CharacterCustomLightingScene* LastListed() {
    const auto& list = CharacterCustomLightingScene::customLightingScenes();
    return list.empty() ? nullptr : list.back().Get();
}

void OnSceneTimeChanged() {
    if (CharacterCustomLightingScene* last = LastListed()) last->UpdateColor();
}

const engine::DelegateKey kTimeHookKey = engine::DelegateKey::Unique();
}  // namespace

void CharacterCustomLightingScene::UpdateColor() {
    const float t = engine::Mathf::Clamp01(SceneTime::CurrentTime());
    if (m_UseCustomLighting) {
        const engine::Color c = engine::Color::LerpUnclamped(m_CustomDayTimeLightColor, m_CustomNightTimeLightColor, t);
        DNS_LightColor = {c.r, c.g, c.b, 1};
        engine::render::Cubemap* cube = m_CustomCubemap.Get();
        DNS_EnvColor.x = cube ? static_cast<float>(cube->mipmapCount()) : 0.0f;
    } else {
        const float i = m_DaytimeLightIntensity + (m_NighttimeLightIntensity - m_DaytimeLightIntensity) * t;
        // The negative alpha marks the plain grey intensity; the custom colour above carries 1
        // instead.
        DNS_LightColor = {i, i, i, -1};
        DNS_EnvColor.x = 0;
    }
    // Blended in both modes: day 1, night 0.5 and t 0.5 give 0.75.
    DNS_EnvColor.y = m_DayTimeEnvIntensity + (m_NightTimeEnvIntensity - m_DayTimeEnvIntensity) * t;
}

void CharacterCustomLightingScene::UpdateSetting() {
    if (m_UseCustomLighting) {
        Shader::EnableKeyword(kKeyword);
        SetSH();
        SetCubemap();
    } else {
        Shader::DisableKeyword(kKeyword);
    }
    Shader::SetGlobalColor("_CharacterCustomLightColor", DNS_LightColor);
    Shader::SetGlobalVector("_CharacterCustomEnvColor", DNS_EnvColor);
}

void CharacterCustomLightingScene::SetSH() {
    // Coefficients not baked yet leave the shader's own.
    if (shCoefficients[0].x == 0) return;
    // Only the first four of the nine entries are uploaded, as Custom_SH0 to Custom_SH3.
    for (int i = 0; i < 4; ++i) Shader::SetGlobalVector("Custom_SH" + std::to_string(i), shCoefficients[static_cast<std::size_t>(i)]);
}

void CharacterCustomLightingScene::SetCubemap() {
    if (engine::render::Cubemap* cube = m_CustomCubemap.Get()) Shader::SetGlobalTexture("_CharacterCustomCubemap", cube);
}

void CharacterCustomLightingScene::Reset() { Shader::SetGlobalColor("_CharacterCustomLightColor", engine::Color(0, 0, 0, 0)); }

// Clears the light colour and leaves SceneConfigList, but the instance stays in
// s_CustomLightingScenes; OnDisable takes it out.
void CharacterCustomLightingScene::ResetIfNecessary(CharacterCustomLightingScene* target) {
    if (s_CustomLightingScenes.empty()) return;
    CharacterCustomLightingScene* last = s_CustomLightingScenes.back().Get();
    if (target && target != last) return;
    if (!last) return;
    last->Reset();
    SceneConfigList::instance().Remove(last);
}

void CharacterCustomLightingScene::OnEnable() {
    // Has to come before the append: afterwards this instance would be the last one and would
    // reset itself, not its predecessor.
    ResetIfNecessary();
    s_CustomLightingScenes.emplace_back(this);
    SceneConfigList::instance().Add(this);
    UpdateColor();
    UpdateSetting();
}

void CharacterCustomLightingScene::OnDisable() {
    ResetIfNecessary(this);
    // Erased only after the reset, which compares this instance with the end of the list. Dead
    // references go too.
    std::erase_if(s_CustomLightingScenes, [this](const auto& c) { return c.Get() == this || !c; });
    // With A, B and C enabled in that order, disabling C brings B back. Disabling B leaves C
    // active, and Add then finds it already listed.
    if (CharacterCustomLightingScene* last = LastListed()) {
        SceneConfigList::instance().Add(last);
        last->UpdateColor();
        last->UpdateSetting();
    }
}

void CharacterCustomLightingScene::InstallTimeHook() {
    engine::Delegate<void()> hook(&OnSceneTimeChanged, kTimeHookKey);
    // Once, also when the hooks run again for a new player.
    SceneTime::TimeChanged().Remove(hook);
    SceneTime::TimeChanged().Add(hook);
}

void CharacterCustomLightingScene::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    using serialized::ReadRange;
    Read(data, "m_UseCustomLighting", m_UseCustomLighting);
    Read(data, "m_CustomDayTimeLightColor", m_CustomDayTimeLightColor);
    Read(data, "m_CustomNightTimeLightColor", m_CustomNightTimeLightColor);
    Read(data, "m_UseCustomCubemap", m_UseCustomCubemap);
    ReadRange(data, "m_DaytimeLightIntensity", m_DaytimeLightIntensity, 0.0f, 4.0f);
    ReadRange(data, "m_DayTimeEnvIntensity", m_DayTimeEnvIntensity, 0.01f, 4.0f);
    ReadRange(data, "m_NighttimeLightIntensity", m_NighttimeLightIntensity, 0.0f, 4.0f);
    ReadRange(data, "m_NightTimeEnvIntensity", m_NightTimeEnvIntensity, 0.01f, 4.0f);
    std::vector<engine::Vector4> sh;
    // A list of four fills entries 0 to 3 and zeroes the rest; extra entries are dropped. An empty
    // list zeroes entry 0, which makes SetSH skip the upload.
    if (Read(data, "shCoefficients", sh))
        for (std::size_t i = 0; i < shCoefficients.size(); ++i) shCoefficients[i] = i < sh.size() ? sh[i] : engine::Vector4{};
}

}  // namespace VorelRP
