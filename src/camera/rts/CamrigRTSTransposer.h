#pragma once
// The strategy camera's body: the camera sits on a sphere round the look point, at an
// azimuth, an elevation and a distance, each an input axis with its own recentering. Input
// comes from middle-mouse drags and the wheel, or two-finger twist, swipe and spread.
#include <array>

#include "camera/rts/CamrigRTSFrameStateUtility.h"
#include "engine/rig/CameraComponentBase.h"

namespace Camrig::RTS {

class CamrigRTSTransposer;

class CamrigRTSRollInputProvider : public engine::rig::IInputAxisProvider {
public:
    CamrigRTSRollInputProvider();

    float m_RollThreshold = 2;  // screen pixels
    // True when the user drives the orbit this frame.
    bool Evaluate(engine::rig::CameraComponentBase* component);
    float GetAxisValue(int axis) override;
    CamrigInputType currentInput() const { return m_CurrentInput; }
    const engine::Vector3& rollDelta() const { return m_RollDelta; }

private:
    CamrigInputType m_CurrentInput = CamrigInputType::None;
    std::array<int, 2> m_FingerIds{-1, -1};
    std::array<engine::Vector2, 2> m_Pointers{};
    engine::Vector3 m_RollDelta;  // azimuth, elevation, distance
    CamrigRTSFrameStateUtility::TouchValidation m_TouchValidation;
};

class CamrigRTSTransposer : public engine::rig::CameraComponentBase {
public:
    ENGINE_TYPE_NAME("Camrig.RTS.CamrigRTSTransposer")
    static constexpr float m_InitSpeed = 10;

    CamrigRTSRollInputProvider m_InputProvider;
    engine::rig::AxisState m_ZoomAxis{10, 100, false, 10, 0, 0, "", true, engine::rig::AxisState::SpeedMode::InputValueGain};
    engine::rig::AxisState::Recentering m_ZoomAxisRecentering{true, 0, 0.2f};
    engine::rig::AxisState m_RollXAxis{-180, 180, true, 10, 0, 0, "", false, engine::rig::AxisState::SpeedMode::InputValueGain};
    engine::rig::AxisState::Recentering m_RollXAxisRecentering{true, 0, 0.2f};
    engine::rig::AxisState m_RollYAxis{10, 80, false, 10, 0, 0, "", true, engine::rig::AxisState::SpeedMode::InputValueGain};
    engine::rig::AxisState::Recentering m_RollYAxisRecentering{true, 0, 0.2f};
    engine::Vector3 m_RecenteringValues;  // azimuth, elevation, distance
    bool Recentering = false;
    float m_oldZoomSpeed = 0;

    bool IsValid() const override { return isActiveAndEnabled() && FollowTarget(); }
    engine::rig::PipelineStage Stage() const override { return engine::rig::PipelineStage::Body; }
    bool RequiresUserInput() const override { return true; }
    void MutateCameraState(engine::rig::CameraState& state, float deltaTime) override;
    void ForceCameraPosition(const engine::Vector3& position, const engine::Quaternion& rotation) override;

    void DoRecentering(float rollX, float rollY, float zoom);
    void CancelRecentering();
    void setRollXAndYAxisSpeedToZero();
    void setRollXAndYAxisSpeedInitValue();
    void SetZoomAxisSpeed(float value);
    void BackZoomAxisSpeed();
    void SetRecenteringTime(float value) { m_ZoomAxisRecentering.m_RecenteringTime = value; }
    void UpdateInputAxisProvider();

protected:
    void OnEnable() override { UpdateInputAxisProvider(); }
};

}  // namespace Camrig::RTS
