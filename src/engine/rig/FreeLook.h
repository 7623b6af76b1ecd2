#pragma once
// The stock three-orbit camera: the x axis turns it round the follow target, the y axis
// slides it between the bottom, middle and top orbits; it always looks at its look-at target.
#include "engine/rig/VirtualCameraBase.h"

namespace engine::rig {

class FreeLook : public VirtualCameraBase {
public:
    ENGINE_TYPE_NAME("engine.rig.FreeLook")

    struct Orbit {
        float m_Height = 0;
        float m_Radius = 0;
    };

    LensSettings m_Lens;
    AxisState m_XAxis{-180, 180, true, 300, 0.1f, 0.1f, "Mouse X", false};
    AxisState::Recentering m_RecenterToTargetHeading{false, 1, 2};
    AxisState m_YAxis{0, 1, false, 2, 0.2f, 0.1f, "Mouse Y", false};
    AxisState::Recentering m_YAxisRecentering{true, 1, 2};
    Orbit m_Orbits[3] = {{4.5f, 1.75f}, {2.5f, 3}, {0.4f, 1.3f}};  // top, middle, bottom

    Transform* Follow() const override { return m_Follow.Get(); }
    void set_Follow(Transform* target) override { m_Follow = ObjRef<Transform>(target); }
    Transform* LookAt() const override { return m_LookAt.Get(); }
    void set_LookAt(Transform* target) override { m_LookAt = ObjRef<Transform>(target); }
    const CameraState& State() const override { return m_State; }
    bool RequiresUserInput() const override { return true; }

    void InternalUpdateCameraState(const Vector3& worldUp, float deltaTime) override;
    void OnTargetObjectWarped(Transform* target, const Vector3& positionDelta) override;
    // The offset from the follow target at these axis values.
    Vector3 GetLocalPositionForCameraFromInput(float x, float y) const;

private:
    ObjRef<Transform> m_Follow;
    ObjRef<Transform> m_LookAt;
    CameraState m_State;
};

}  // namespace engine::rig
