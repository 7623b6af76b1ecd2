/*
 * Holds a layer mask and passes it to the render camera on the same object; a changed mask, an
 * enable and a disable all end in Apply.
 */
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

void CullingMaskManager::UpdateCullingMask(const std::vector<int>& layerIds, bool isHide) {
    std::uint32_t mask = static_cast<std::uint32_t>(m_LayerMask);
    for (int id : layerIds) {
        // Only the low five bits of the id count: 33 gives bit 1, -1 gives bit 31.
        const std::uint32_t bit = 1u << (static_cast<unsigned>(id) & 31u);
        mask = isHide ? (mask & ~bit) : (mask | bit);
    }
    set_LayerMask(static_cast<std::int32_t>(mask));
}

void CullingMaskManager::Apply() {
    auto* camera = GetComponent<engine::render::Camera>();
    // Without a camera the mask stays stored, and a later Apply hands it over.
    if (!camera) return;
    // The own switch decides: deactivating the object leaves the mask as it is.
    camera->set_cullingMask(enabled() ? m_LayerMask : 0);
}

void CullingMaskManager::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver&) {
    engine::serialized::Read(data, "m_LayerMask", m_LayerMask);
}

}  // namespace CV
