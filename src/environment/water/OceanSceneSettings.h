#pragma once
// Switches the ocean on or off and gives it this scene's water settings when the component's
// scene becomes the active scene.
#include <nlohmann/json.hpp>

#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "environment/water/WaterSettings.h"

namespace WaterSystem {

class OceanSceneSettings : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("WaterSystem.OceanSceneSettings")
    bool m_EnableOcean = true;
    WaterSettings* waterSettings() const { return m_WaterSettings.Get(); }
    void set_WaterSettings(WaterSettings* s) { m_WaterSettings = s; }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnActiveSceneChanged(engine::Scene* previous, engine::Scene* next);
    engine::ObjRef<WaterSettings> m_WaterSettings;
};

}  // namespace WaterSystem
