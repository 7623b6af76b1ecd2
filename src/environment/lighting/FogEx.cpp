/*
 * Turns the fog settings and the scene time into two shader values. UpdateColor computes fogParam
 * and m_FogColor and uploads nothing; UpdateSetting uploads them and can run again at any time. A
 * time change triggers only the first, so the new fog shows at the next UpdateSetting. Enabled
 * fogs all write the same globals, so the last one to write decides the look.
 */
#include "environment/lighting/FogEx.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Light.h"
#include "engine/render/Shader.h"
#include "environment/Serialized.h"
#include "environment/lighting/SceneTime.h"

namespace VorelRP {

using engine::render::Shader;

void FogEx::UpdateColor() {
    const float t = SceneTime::CurrentTime();
    float distanceStart = m_DayTimeDistanceStart;
    float heightStart = m_DayTimeHeightStart;
    float distanceFalloff = m_DayTimeDistanceFalloff;
    float heightFalloff = m_DayTimeHeightFalloff;
    // With the uniform setting the four day values hold at every time and the night ones are
    // ignored.
    if (!m_UseUniformSetting) {
        distanceStart += (m_NightTimeDistanceStart - m_DayTimeDistanceStart) * t;
        heightStart += (m_NightTimeHeightStart - m_DayTimeHeightStart) * t;
        distanceFalloff += (m_NightTimeDistanceFalloff - m_DayTimeDistanceFalloff) * t;
        heightFalloff += (m_NightTimeHeightFalloff - m_DayTimeHeightFalloff) * t;
    }
    // The falloffs are blended first and raised to the fourth power after: 0.2 by day and 0.4 by
    // night give 0.3 at t 0.5, which is uploaded as 0.0081. The order is distance start, height
    // start, distance falloff, height falloff.
    fogParam = {distanceStart, heightStart, static_cast<float>(std::pow(static_cast<double>(distanceFalloff), 4.0)),
                static_cast<float>(std::pow(static_cast<double>(heightFalloff), 4.0))};
    // The colour follows the time also with the uniform setting.
    m_FogColor = engine::Color::Lerp(m_DayTimeFogColor, m_NightTimeFogColor, t);
}

void FogEx::UpdateSetting() {
    // The engine's own fog is switched off again at each upload.
    engine::RenderSettings::set_fog(false);
    Shader::SetGlobalVector("_Vorel_FogParam", fogParam);
    Shader::SetGlobalColor("_Vorel_FogColor", m_FogColor);
}

void FogEx::OnEnable() {
    SceneTime::TimeChanged().Add(engine::Delegate<void()>::Bind(this, &FogEx::UpdateColor));
    SceneConfigList::instance().Add(this);
    s_Enabled.emplace_back(this);
    Shader::EnableKeyword(kKeyword);
    // Computed before the upload, which would otherwise send the zeroed initial fogParam.
    UpdateColor();
    UpdateSetting();
}

void FogEx::OnDisable() {
    // Binding the same object and method again names the subscription made in OnEnable.
    SceneTime::TimeChanged().Remove(engine::Delegate<void()>::Bind(this, &FogEx::UpdateColor));
    SceneConfigList::instance().Remove(this);
    // Another enabled fog still needs the keyword.
    std::erase_if(s_Enabled, [this](const auto& f) { return f.Get() == this || !f; });
    if (s_Enabled.empty()) Shader::DisableKeyword(kKeyword);
}

void FogEx::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    using engine::serialized::Read;
    using serialized::ReadRange;
    Read(data, "m_DayTimeHeightStart", m_DayTimeHeightStart);
    Read(data, "m_DayTimeDistanceStart", m_DayTimeDistanceStart);
    ReadRange(data, "m_DayTimeDistanceFalloff", m_DayTimeDistanceFalloff, 0.0001f, 1.0f);
    ReadRange(data, "m_DayTimeHeightFalloff", m_DayTimeHeightFalloff, 0.0001f, 1.0f);
    Read(data, "m_DayTimeFogColor", m_DayTimeFogColor);
    Read(data, "m_NightTimeHeightStart", m_NightTimeHeightStart);
    Read(data, "m_NightTimeDistanceStart", m_NightTimeDistanceStart);
    ReadRange(data, "m_NightTimeDistanceFalloff", m_NightTimeDistanceFalloff, 0.0001f, 1.0f);
    ReadRange(data, "m_NightTimeHeightFalloff", m_NightTimeHeightFalloff, 0.0001f, 1.0f);
    Read(data, "m_NightTimeFogColor", m_NightTimeFogColor);
    Read(data, "m_UseUniformSetting", m_UseUniformSetting);
}

}  // namespace VorelRP
