/*
 * Passes a stored weight on to the volume component of the same object, with the setter and the
 * animation callback sharing one cached lookup that warns a single time when nothing is found.
 */
#include "environment/effects/VolumeModifier.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"

namespace Corvane::Volume {

engine::render::Volume* VolumeModifier::volume() {
    // An empty reference is looked up again at each call, so a volume added later is still picked
    // up.
    if (!m_Volume && gameObject()) m_Volume = engine::ObjRef<engine::render::Volume>(gameObject()->GetComponent<engine::render::Volume>());
    engine::render::Volume* v = m_Volume.Get();
    if (!v && !m_Warned) {
        // Without a volume only the weight is kept.
        m_Warned = true;
        engine::Debug::LogWarning("VolumeModifier: no volume on " + (gameObject() ? gameObject()->name() : std::string("?")));
    }
    return v;
}

void VolumeModifier::set_weight(float value) {
    if (engine::Mathf::Approximately(value, m_Weight)) return;
    m_Weight = value;
    if (auto* v = volume()) v->set_weight(m_Weight);
}

// m_Weight already holds the animated value here; going through set_weight would find no
// difference and skip the volume.
void VolumeModifier::OnDidApplyAnimationProperties() {
    if (auto* v = volume()) v->set_weight(m_Weight);
}

void VolumeModifier::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::content::ReadEnabled(*this, data);
    engine::serialized::Read(data, "m_Weight", m_Weight);
}

}  // namespace Corvane::Volume
