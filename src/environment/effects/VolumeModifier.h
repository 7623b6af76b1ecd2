#pragma once
// Lets an animation drive the weight of the volume on the same object.
#include "engine/assets/ScriptableObject.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Volume.h"

namespace Corvane::Volume {

class VolumeModifier : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("Corvane.Volume.VolumeModifier")
    float weight() const { return m_Weight; }
    // A value approximately equal to the current one does nothing.
    void set_weight(float value);
    void OnDidApplyAnimationProperties() override;
    // The stored weight only: the volume takes it when an animation applies or the weight changes.
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    float m_Weight = 0;

private:
    engine::render::Volume* volume();
    engine::ObjRef<engine::render::Volume> m_Volume;
    bool m_Warned = false;
};

}  // namespace Corvane::Volume
