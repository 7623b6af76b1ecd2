#pragma once
// The brain on the output camera's object: each update it picks the winning virtual camera
// (a timeline shot's camera while one is set, else the live camera of highest priority),
// updates it, blends from the outgoing state when the winner changes, and puts pose and lens
// on its output camera. It updates itself in LateUpdate; ManualUpdate does the same at once.
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/rig/CameraState.h"

namespace engine::render {
class Camera;
}

namespace engine::rig {

class VirtualCameraBase;

struct BlendDefinition {
    enum class Style { Cut = 0, EaseInOut = 1 };
    Style m_Style = Style::EaseInOut;
    float m_Time = 2;
    float BlendTime() const { return m_Style == Style::Cut ? 0.0f : m_Time; }
};

class CameraBrain : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.rig.CameraBrain")

    enum class UpdateMethod { LateUpdate = 0, ManualUpdate = 1 };

    BlendDefinition m_DefaultBlend;
    UpdateMethod m_UpdateMethod = UpdateMethod::LateUpdate;

    // The camera of the brain's object, or null.
    render::Camera* OutputCamera() const;
    VirtualCameraBase* ActiveVirtualCamera() const { return m_Active.Get(); }
    bool IsBlending() const { return m_Blending; }
    // What the brain last put on its camera.
    const CameraState& CurrentCameraState() const { return m_CurrentState; }
    // The camera is the winner or is being blended out of.
    bool IsLive(const VirtualCameraBase* vcam) const;
    Vector3 DefaultWorldUp() const { return Vector3::up; }
    // Updates with this frame's scaled delta time.
    void ManualUpdate();

    // A timeline shot: while set, its camera wins over priority. Returns the override's id
    // (pass -1 for a new one); releasing it gives the choice back to priority.
    int SetCameraOverride(int overrideId, VirtualCameraBase* camera);
    void ReleaseCameraOverride(int overrideId);

    // (incoming, outgoing) when the winning camera changes; either may be null.
    Event<VirtualCameraBase*, VirtualCameraBase*> CameraActivatedEvent;

    static const std::vector<CameraBrain*>& ActiveBrains();
    // The first enabled brain whose output camera draws the camera's layer, or null.
    static CameraBrain* FindPotentialTargetBrain(const VirtualCameraBase* vcam);

    // Raised by every brain after it has placed its output camera, with the brain.
    static Event<CameraBrain*>& CameraUpdatedEvent();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    VirtualCameraBase* ChooseWinner() const;

    struct Override {
        int id;
        ObjRef<VirtualCameraBase> camera;
    };
    ObjRef<VirtualCameraBase> m_Active;
    ObjRef<VirtualCameraBase> m_Outgoing;
    std::vector<Override> m_Overrides;
    int m_NextOverrideId = 1;
    CameraState m_CurrentState;
    CameraState m_BlendFrom;
    bool m_HasState = false;
    bool m_Blending = false;
    float m_BlendElapsed = 0;
    float m_BlendDuration = 0;
};

}  // namespace engine::rig
