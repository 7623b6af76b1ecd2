#include "ui/camera/CullingMaskManager.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace CV {

void CullingMaskManager::set_LayerMask(std::int32_t value) {
    if (m_LayerMask == value) return;
    m_LayerMask = value;
    Apply();
}

void CullingMaskManager::Apply() {
    auto* camera = GetComponent<engine::render::Camera>();
    if (!camera) return;
    // The own switch decides: deactivating the object leaves the mask as it is.
    camera->set_cullingMask(enabled() ? m_LayerMask : 0);
}

void CullingMaskManager::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::serialized::Read(data, "m_LayerMask", m_LayerMask);
}

}  // namespace CV
