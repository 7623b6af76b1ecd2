#pragma once
// An object that floats on the ocean: its height follows the waves at its centre of mass.
#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vector3.h"

namespace WaterSystem::Physics {

class BuoyantObject : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("WaterSystem.Physics.BuoyantObject")

    const engine::Vector3& centerOfMass() const { return m_CenterOfMass; }
    // Moves under 0.1 are ignored; larger ones refresh the registration while enabled.
    void set_centerOfMass(const engine::Vector3& value);

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Vector3 m_CenterOfMass = engine::Vector3::zero;
};

}  // namespace WaterSystem::Physics
