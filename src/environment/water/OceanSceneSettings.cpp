#include "environment/water/OceanSceneSettings.h"

#include "engine/assets/Serialized.h"
#include "engine/core/GameObject.h"
#include "environment/Serialized.h"
#include "environment/water/Ocean.h"

namespace WaterSystem {

namespace {
using Handler = engine::Delegate<void(engine::Scene*, engine::Scene*)>;
}

void OceanSceneSettings::OnEnable() { engine::SceneManager::activeSceneChanged().Add(Handler::Bind(this, &OceanSceneSettings::OnActiveSceneChanged)); }

void OceanSceneSettings::OnDisable() {
    engine::SceneManager::activeSceneChanged().Remove(Handler::Bind(this, &OceanSceneSettings::OnActiveSceneChanged));
}

void OceanSceneSettings::OnActiveSceneChanged(engine::Scene*, engine::Scene* next) {
    if (!next || gameObject()->scene() != next) return;
    Ocean* ocean = Ocean::Instance();
    if (!ocean) return;
    ocean->set_enabled(m_EnableOcean);
    ocean->set_settings(m_WaterSettings.Get());
}

void OceanSceneSettings::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::serialized::Read(data, "m_EnableOcean", m_EnableOcean);
    VorelRP::serialized::ReadAsset(data, "m_WaterSettings", m_WaterSettings);
}

}  // namespace WaterSystem
