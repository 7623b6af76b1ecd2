/*
 * Turns a group of layers on or off by rewriting the mask of the CullingMaskManager on the same
 * object, which passes it on to the camera.
 */
#include "ui/camera/PerformanceAdaptiveCullingMask.h"

#include "engine/assets/Serialized.h"
#include "engine/content/ComponentTypes.h"

namespace CV::Performance {

void PerformanceAdaptiveCullingMask::UpdateRenderer(bool enable) {
    if (!m_Manager.Get()) m_Manager = engine::ObjRef(GetComponent<CullingMaskManager>());
    CullingMaskManager* manager = m_Manager.Get();
    if (!manager) return;
    const std::int32_t mask = manager->LayerMask();
    // With mask 0b0111 and layerMask 0b0100, off gives 0b0011 and on gives 0b0111 again.
    manager->set_LayerMask(enable ? (mask | layerMask) : (mask & ~layerMask));
}

void PerformanceAdaptiveCullingMask::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    PerformanceAdaptiveRenderer::Deserialize(data, resolver);
    engine::serialized::Read(data, "layerMask", layerMask);
}

void PerformanceAdaptiveCullingMask::RegisterType() {
    engine::content::ComponentTypes::Register<PerformanceAdaptiveCullingMask>(kTypeName);
}

}  // namespace CV::Performance
