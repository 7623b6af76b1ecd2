#pragma once
// The brain on the output camera's object: each update it picks the winning live virtual
// camera and puts the output camera at that camera's pose. It updates itself in LateUpdate;
// ManualUpdate does the same at once.
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace engine::render {
class Camera;
}

namespace engine::rig {

class VirtualCamera;

class CameraBrain : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.rig.CameraBrain")

    // The camera of the brain's object, or null.
    render::Camera* OutputCamera() const;
    VirtualCamera* ActiveVirtualCamera() const { return m_Active.Get(); }
    void ManualUpdate();

    // (incoming, outgoing) when the winning camera changes; either may be null.
    Event<VirtualCamera*, VirtualCamera*> CameraActivatedEvent;

    static const std::vector<CameraBrain*>& ActiveBrains();

    // Raised by every brain after it has placed its output camera, with the brain.
    static Event<CameraBrain*>& CameraUpdatedEvent();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override { ManualUpdate(); }

private:
    ObjRef<VirtualCamera> m_Active;
};

}  // namespace engine::rig
