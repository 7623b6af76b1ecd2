#pragma once
// The world camera as far as the UI needs it: its culling mask and which camera is the main
// one. It stands in until the engine brings a render module with real cameras.
#include <cstdint>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"

namespace CV {

class Camera : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.Camera")
    static constexpr const char* kMainCameraTag = "MainCamera";

    // Bit per object layer; -1 draws every layer, 0 nothing.
    std::int32_t cullingMask() const { return m_CullingMask; }
    void set_cullingMask(std::int32_t value) { m_CullingMask = value; }
    float depth() const { return m_Depth; }
    void set_depth(float value) { m_Depth = value; }

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::int32_t m_CullingMask = -1;
    float m_Depth = 0;
};

}  // namespace CV
