#pragma once
// Special weather: blends the ambient colour and the main light from their current values
// toward the weather targets by the weather time, and two ocean switches (wave power and the
// dark light). The scripts drive it by reflection.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"

namespace VorelRP {

class WeatherSystem : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("VorelRP.WeatherSystem")
    engine::ObjRef<engine::Light> m_MainLight;

    static float CurrentTime() { return s_CurrentTime; }
    // Stored unclamped; approximately the stored value changes nothing; not finite is refused
    // (logged).
    static void set_CurrentTime(float value);
    static bool IsSpecialWether() { return s_IsSpecialWeather; }
    static void set_IsSpecialWether(bool value) { s_IsSpecialWeather = value; }
    // Stores the targets; applied on the next change of the weather time. Refused (logged)
    // when a value is not finite.
    static void SetWeatherParams(const engine::Color& color, float lightIntensity, const engine::Color& ambientColor);
    static void SetWavePower(float wavePower);
    static void SetBuildingAndOceanLight(bool isDarkness);

    static engine::Color changeColor() { return m_ChangeColor; }
    static float changeLightIntensity() { return m_ChangeLightIntensity; }
    static engine::Color changeAmbientColor() { return m_ChangeAmbientColor; }

    // One blend step toward the targets (only in special weather).
    void UpdateWeather();

    // Back to time 0, no special weather and white targets (tests).
    static void Reset();

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next);

    static inline engine::Color m_ChangeColor = engine::Color::white;
    static inline float m_ChangeLightIntensity = 1;
    static inline engine::Color m_ChangeAmbientColor = engine::Color::white;
    static inline std::vector<engine::ObjRef<WeatherSystem>> s_WeatherSystems;
    static inline float s_CurrentTime = 0;
    static inline bool s_IsSpecialWeather = false;
};

}  // namespace VorelRP
