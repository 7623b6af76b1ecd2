#pragma once
// Switches its camera's drawing: while enabled the camera culls with m_LayerMask, while
// disabled with 0, so the camera draws nothing (the view stack turns the world off behind
// an opaque panel this way).
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"

namespace engine::content {
class TemplateResolver;
}

namespace CV {

class CullingMaskManager : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.CullingMaskManager")

    std::int32_t LayerMask() const { return m_LayerMask; }
    void set_LayerMask(std::int32_t value);
    void UpdateCullingMask() { Apply(); }
    // Hides or shows several layers; an id counts modulo 32, negative ids too.
    void UpdateCullingMask(const std::vector<int>& layerIds, bool isHide);

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);

protected:
    void OnEnable() override { Apply(); }
    void OnDisable() override { Apply(); }

private:
    void Apply();

    std::int32_t m_LayerMask = -1;
};

}  // namespace CV
