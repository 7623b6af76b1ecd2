#pragma once
// The adaptive renderer that switches layers of its camera's culling mask: on sets the bits of
// layerMask in the CullingMaskManager's mask, off clears them; the other bits stay.
#include <cstdint>

#include "render/performance/PerformanceAdaptiveRenderer.h"
#include "ui/camera/CullingMaskManager.h"

namespace CV::Performance {

class PerformanceAdaptiveCullingMask : public PerformanceAdaptiveRenderer {
public:
    ENGINE_TYPE_NAME("CV.Performance.PerformanceAdaptiveCullingMask")
    std::int32_t layerMask = 0;
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    static void RegisterType();

protected:
    void UpdateRenderer(bool enable) override;

private:
    engine::ObjRef<CullingMaskManager> m_Manager;
};

}  // namespace CV::Performance
