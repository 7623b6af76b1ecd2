#pragma once
// A virtual camera that blends the states of two child cameras by one axis in 0..1, driven
// by the wheel or a two-finger spread and drifting back to 0 when left alone.
#include <array>

#include "camera/rts/CamrigRTSFrameStateUtility.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Transform.h"
#include "engine/rig/AxisState.h"
#include "engine/rig/CameraState.h"
#include "engine/rig/VirtualCameraBase.h"

namespace Camrig {

class CamrigBlendInputProvider : public engine::rig::IInputAxisProvider {
public:
    CamrigBlendInputProvider();
    // True while the user drives the blend.
    bool Evaluate();
    float GetAxisValue(int) override { return m_Zoom; }
    float zoom() const { return m_Zoom; }

private:
    RTS::CamrigInputType m_CurrentInput = RTS::CamrigInputType::None;
    std::array<int, 2> m_FingerIds{-1, -1};
    std::array<engine::Vector2, 2> m_Pointers{};
    float m_Zoom = 0;
    RTS::CamrigRTSFrameStateUtility::TouchValidation m_TouchValidation;
};

class CamrigBlendCamera : public engine::rig::VirtualCameraBase {
public:
    ENGINE_TYPE_NAME("Camrig.CamrigBlendCamera")
    CamrigBlendCamera();

    std::array<engine::ObjRef<engine::rig::VirtualCameraBase>, 2> m_Rigs;
    engine::rig::LensSettings m_Lens;
    CamrigBlendInputProvider m_InputProvider;
    engine::rig::AxisState m_BlendAxis;
    engine::rig::AxisState::Recentering m_BlendRecentering{true, 1, 2};

    engine::Transform* Follow() const override { return m_Follow.Get(); }
    void set_Follow(engine::Transform* t) override { m_Follow = t; }
    engine::Transform* LookAt() const override { return m_LookAt.Get(); }
    void set_LookAt(engine::Transform* t) override { m_LookAt = t; }
    const engine::rig::CameraState& State() const override { return m_State; }
    void SetPreviousStateIsValid(bool v);
    void InternalUpdateCameraState(const engine::Vector3& worldUp, float deltaTime) override;
    void UpdateInputAxisProvider();
    // After scene data is read: the axis, its recentering and the lens made usable.
    void OnValidate();

protected:
    void OnEnable() override;

private:
    engine::rig::CameraState m_State;
    engine::ObjRef<engine::Transform> m_Follow, m_LookAt;
};

}  // namespace Camrig
