#pragma once
// Moves the main light's colour, intensity and direction and the active scene's ambient colour
// between a day and a night setting by the day-night time, and passes that time to the ocean
// and to "_DayNightTime". The scripts set the time by reflection.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"

namespace VorelRP {

class DayNightSystem : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("VorelRP.DayNightSystem")

    engine::ObjRef<engine::Light> m_MainLight;
    engine::Color m_DayTimeLightColor = engine::Color::white;
    float m_DayTimeLightIntensity = 1;
    engine::Vector3 m_DayTimeDirection{50, -30, 0};
    engine::Color m_DayTimeAmbientColor = engine::Color::white;
    engine::Color m_NightTimeLightColor{0, 0, 1, 1};
    float m_NightTimeLightIntensity = 1;
    engine::Vector3 m_NightTimeDirection{160, -70, 0};
    engine::Color m_NightTimeAmbientColor{0, 0, 0, 1};

    engine::Light* MainLight() const { return m_MainLight.Get(); }
    void set_MainLight(engine::Light* light) { m_MainLight = light; }

    static float CurrentTime() { return s_CurrentTime; }
    // Stored unclamped; approximately the stored value changes nothing; not finite is refused
    // (logged).
    static void set_CurrentTime(float value);
    static void InitShaderValue(float currentTime);
    static void EnterForceAmbientMode();
    static void QuitForceMode();
    static bool inForceMode() { return s_InForceMode; }
    static const std::vector<engine::ObjRef<DayNightSystem>>& systems() { return s_DayNightSystems; }

    // Lights and ambient by the day-night time (nothing in forced-ambient mode).
    void UpdateLight();

    // Back to time 0 without the forced mode (a new run of the application, in tests).
    static void Reset();

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next);

    static inline std::vector<engine::ObjRef<DayNightSystem>> s_DayNightSystems;
    static inline float s_CurrentTime = 0;
    static inline bool s_InForceMode = false;
    static inline engine::Color s_DayTimeAmbientColor = engine::Color::white;
};

}  // namespace VorelRP
