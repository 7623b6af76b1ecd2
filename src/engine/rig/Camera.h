#pragma once
// The output camera a camera brain drives: what the rig needs of a camera (its culling mask
// and its pose); drawing belongs to the render module.
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Camera : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.Camera")
    static constexpr int kEverything = -1;

    int cullingMask() const { return m_CullingMask; }
    void set_cullingMask(int mask) { m_CullingMask = mask; }

private:
    int m_CullingMask = kEverything;
};

}  // namespace engine
