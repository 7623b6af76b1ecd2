#pragma once
// The night environment colour, written as "DNS_NightTimeEnvColor" on enabling and on every
// change of the scene time.
#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "environment/lighting/SceneConfig.h"

namespace VorelRP {

class NightEnvConfig : public SceneConfigBase {
public:
    ENGINE_TYPE_NAME("VorelRP.NightEnvConfig")
    engine::Color m_NightTimeEnvColor{0, 0, 1, 1};

    void UpdateColor();
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace VorelRP
