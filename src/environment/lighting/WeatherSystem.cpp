/*
 * Steps the ambient light and a main light toward shared weather targets. The targets, the time
 * and the special-weather switch are static, while each enabled component supplies its own light.
 * Storing targets or flipping the switch applies nothing by itself: a change of time, or of the
 * active scene, makes the enabled components blend, so both should be set before the time. The
 * ocean setters act at once, apart from this.
 */
#include "environment/lighting/WeatherSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Shader.h"
#include "environment/water/Ocean.h"

namespace VorelRP {

namespace {
using Handler = engine::Delegate<void(engine::Scene*, engine::Scene*)>;

bool FiniteColor(const engine::Color& c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}
}  // namespace

void WeatherSystem::set_CurrentTime(float value) {
    if (!std::isfinite(value)) {
        engine::Debug::LogError("WeatherSystem.CurrentTime: the time is not a finite number; it stays as it was.");
        return;
    }
    if (engine::Mathf::Approximately(value, s_CurrentTime)) return;
    s_CurrentTime = value;
    for (std::size_t i = 0; i < s_WeatherSystems.size(); ++i)
        if (WeatherSystem* system = s_WeatherSystems[i].Get()) system->UpdateWeather();
}

// All three values are checked before the first is stored, so a refused call cannot leave a mix of
// old and new targets.
void WeatherSystem::SetWeatherParams(const engine::Color& color, float lightIntensity, const engine::Color& ambientColor) {
    if (!FiniteColor(color) || !std::isfinite(lightIntensity) || !FiniteColor(ambientColor)) {
        engine::Debug::LogError("WeatherSystem.SetWeatherParams: a value is not a finite number; the targets stay as they were.");
        return;
    }
    m_ChangeColor = color;
    m_ChangeLightIntensity = lightIntensity;
    m_ChangeAmbientColor = ambientColor;
}

// Without an Ocean instance the value is dropped, not kept for a later one.
void WeatherSystem::SetWavePower(float wavePower) {
    if (!std::isfinite(wavePower)) {
        engine::Debug::LogError("WeatherSystem.SetWavePower: the wave power is not a finite number; it stays as it was.");
        return;
    }
    WaterSystem::Ocean* ocean = WaterSystem::Ocean::Instance();
    if (ocean && ocean->wavePower() != wavePower) ocean->set_wavePower(wavePower);
}

void WeatherSystem::SetBuildingAndOceanLight(bool isDarkness) {
    const float value = isDarkness ? 1.0f : 0.0f;
    engine::render::Shader::SetGlobalFloat("_DayNightTime", value);
    if (WaterSystem::Ocean* ocean = WaterSystem::Ocean::Instance()) ocean->set_currentTime(value);
}

// Starts from the present values, so repeated steps add up: from 0 toward 1 at t = 0.5, the first
// call gives 0.5 and the second 0.75. At t = 0 nothing moves, and going back to 0 does not restore
// the earlier light. Without a main light only the ambient colour changes.
void WeatherSystem::UpdateWeather() {
    if (!s_IsSpecialWeather) return;
    const float t = engine::Mathf::Clamp01(s_CurrentTime);
    // At t = 1 the targets themselves, free of rounding.
    const bool full = t >= 1;
    const engine::Color a = engine::RenderSettings::ambientLight();
    engine::RenderSettings::set_ambientLight(full ? m_ChangeAmbientColor : a + (m_ChangeAmbientColor - a) * t);
    if (engine::Light* light = m_MainLight.Get()) {
        const engine::Color c = light->color();
        const float i = light->intensity();
        light->set_color(full ? m_ChangeColor : c + (m_ChangeColor - c) * t);
        light->set_intensity(full ? m_ChangeLightIntensity : i + t * (m_ChangeLightIntensity - i));
    }
}

// Touches only the stored state: enabled components stay registered, and the scene's lights keep
// the values already blended in.
void WeatherSystem::Reset() {
    s_CurrentTime = 0;
    s_IsSpecialWeather = false;
    m_ChangeColor = engine::Color::white;
    m_ChangeLightIntensity = 1;
    m_ChangeAmbientColor = engine::Color::white;
}

void WeatherSystem::OnEnable() {
    s_WeatherSystems.emplace_back(this);
    engine::SceneManager::activeSceneChanged().Add(Handler::Bind(this, &WeatherSystem::OnActiveSceneChanged));
}

void WeatherSystem::OnDisable() {
    // Also drops entries whose component no longer exists.
    std::erase_if(s_WeatherSystems, [this](const auto& s) { return s.Get() == this || !s; });
    engine::SceneManager::activeSceneChanged().Remove(Handler::Bind(this, &WeatherSystem::OnActiveSceneChanged));
}

void WeatherSystem::OnActiveSceneChanged(engine::Scene*, engine::Scene*) { UpdateWeather(); }

void WeatherSystem::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    resolver.Read(data, "m_MainLight", m_MainLight);
}

}  // namespace VorelRP
