#pragma once
// The character lighting of a scene: light colour, environment intensity, an optional cubemap
// and baked spherical-harmonics coefficients. Only the most recently enabled instance is
// active; disabling it hands back to the one before.
#include <array>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "engine/render/Texture.h"
#include "environment/lighting/SceneConfig.h"

namespace VorelRP {

class CharacterCustomLightingScene : public SceneConfigBase {
public:
    ENGINE_TYPE_NAME("VorelRP.CharacterCustomLightingScene")
    static constexpr const char* kKeyword = "_USE_CUSTOM_LIGHTING_INPUT";

    bool m_UseCustomLighting = false;
    engine::Color m_CustomDayTimeLightColor = engine::Color::white;
    engine::Color m_CustomNightTimeLightColor = engine::Color::white;
    bool m_UseCustomCubemap = false;  // kept with the scene; not read
    engine::ObjRef<engine::render::Cubemap> m_CustomCubemap;
    float m_DaytimeLightIntensity = 1;    // 0 to 4
    float m_DayTimeEnvIntensity = 1;      // 0.01 to 4
    float m_NighttimeLightIntensity = 1;  // 0 to 4
    float m_NightTimeEnvIntensity = 1;    // 0.01 to 4
    std::array<engine::Vector4, 9> shCoefficients{};

    engine::Color DNS_LightColor = engine::Color::white;
    engine::Vector4 DNS_EnvColor{};

    void UpdateColor();
    void UpdateSetting() override;
    void SetSH();
    void SetCubemap();
    void Reset();
    // Resets and unregisters the active instance; with a target, only when it is the target.
    static void ResetIfNecessary(CharacterCustomLightingScene* target = nullptr);

    // The enabled instances in enabling order; the last one is active.
    static const std::vector<engine::ObjRef<CharacterCustomLightingScene>>& customLightingScenes() { return s_CustomLightingScenes; }
    // The start-up hook: keeps the active instance's colours following the scene time.
    static void InstallTimeHook();

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<engine::ObjRef<CharacterCustomLightingScene>> s_CustomLightingScenes;
};

}  // namespace VorelRP
