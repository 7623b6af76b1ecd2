#pragma once
// Height and distance fog of the scene, lerped between a day and a night setting by the scene
// time. "_VOREL_FOG_EX" stays on while any FogEx is enabled.
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "environment/lighting/SceneConfig.h"

namespace VorelRP {

class FogEx : public SceneConfigBase {
public:
    ENGINE_TYPE_NAME("VorelRP.FogEx")
    static constexpr const char* kKeyword = "_VOREL_FOG_EX";

    float m_DayTimeHeightStart = 0;
    float m_DayTimeDistanceStart = 5;
    float m_DayTimeDistanceFalloff = 0.2f;  // 0.0001 to 1
    float m_DayTimeHeightFalloff = 0.5f;    // 0.0001 to 1
    engine::Color m_DayTimeFogColor{0.5f, 0.5f, 0.5f, 1};
    float m_NightTimeHeightStart = 0;
    float m_NightTimeDistanceStart = 5;
    float m_NightTimeDistanceFalloff = 0.2f;
    float m_NightTimeHeightFalloff = 0.5f;
    engine::Color m_NightTimeFogColor{0.5f, 0.5f, 0.5f, 1};
    bool m_UseUniformSetting = true;

    engine::Vector4 fogParam{};
    engine::Color m_FogColor{0.5f, 0.5f, 0.5f, 1};

    void UpdateColor();
    void UpdateSetting() override;

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The enabled fogs: the keyword is on while one remains.
    static inline std::vector<engine::ObjRef<FogEx>> s_Enabled;
};

}  // namespace VorelRP
