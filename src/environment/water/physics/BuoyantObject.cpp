/*
 * Keeps a floating object's enabled state and centre of mass in step with the shared wave jobs.
 */
#include "environment/water/physics/BuoyantObject.h"

#include "engine/assets/Serialized.h"
#include "environment/water/physics/GerstnerWavesJobs.h"

namespace WaterSystem::Physics {

void BuoyantObject::set_centerOfMass(const engine::Vector3& value) {
    // The squared length 0.01 is a distance of 0.1. A skipped value is not stored, so small steps
    // still add up against the old one.
    if ((value - m_CenterOfMass).sqrMagnitude() < 0.01f) return;
    m_CenterOfMass = value;
    if (isActiveAndEnabled()) GerstnerWavesJobs::Update(this);
}

void BuoyantObject::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::serialized::Read(data, "m_CenterOfMass", m_CenterOfMass);
}

void BuoyantObject::OnEnable() { GerstnerWavesJobs::Register(this); }

void BuoyantObject::OnDisable() { GerstnerWavesJobs::Unregister(this); }

}  // namespace WaterSystem::Physics
