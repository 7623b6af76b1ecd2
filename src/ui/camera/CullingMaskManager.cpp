#include "ui/camera/CullingMaskManager.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "ui/camera/Camera.h"

namespace CV {

void CullingMaskManager::set_LayerMask(std::int32_t value) {
    if (m_LayerMask == value) return;
    m_LayerMask = value;
    Apply();
}

void CullingMaskManager::Apply() {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    camera->set_cullingMask(isActiveAndEnabled() ? m_LayerMask : 0);
}

void CullingMaskManager::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::serialized::Read(data, "m_LayerMask", m_LayerMask);
}

}  // namespace CV
