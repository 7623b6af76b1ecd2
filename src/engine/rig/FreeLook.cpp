/*
 * Places the camera on a surface spanned by three orbits and turns it towards its look-at target.
 * An update advances the axes, computes position and then orientation, and lets the stage
 * callbacks change the state after each step. The order matters: aiming uses the position as the
 * Body callbacks left it.
 */
#include "engine/rig/FreeLook.h"

#include "engine/core/GameObject.h"
#include "engine/rig/CameraComponentBase.h"

namespace engine::rig {

Vector3 FreeLook::GetLocalPositionForCameraFromInput(float x, float y) const {
    const Orbit& top = m_Orbits[0];
    const Orbit& mid = m_Orbits[1];
    const Orbit& bottom = m_Orbits[2];
    y = Mathf::Clamp01(y);
    // Each half of the y range is stretched to 0..1 between two orbits. With the default orbits, y
    // = 0.25 gives t = 0.5 between bottom and middle: height 1.45, radius 2.15, so the offset at x
    // = 0 is (0, 1.45, -2.15).
    const float t = y < 0.5f ? y * 2 : (y - 0.5f) * 2;
    const Orbit& a = y < 0.5f ? bottom : mid;
    const Orbit& b = y < 0.5f ? mid : top;
    const float height = Mathf::Lerp(a.m_Height, b.m_Height, t);
    const float radius = Mathf::Lerp(a.m_Radius, b.m_Radius, t);
    return Quaternion::AngleAxis(x, Vector3::up) * Vector3(0, height, -radius);
}

void FreeLook::InternalUpdateCameraState(const Vector3& worldUp, float deltaTime) {
    if (m_XAxis.Update(deltaTime)) m_RecenterToTargetHeading.CancelRecentering();
    if (m_YAxis.Update(deltaTime)) m_YAxisRecentering.CancelRecentering();
    // The target 0.5 is the middle orbit.
    m_YAxisRecentering.DoRecentering(m_YAxis, deltaTime, 0.5f);

    m_State = PullStateFromVirtualCamera(worldUp, m_Lens);
    InvokePrePipelineMutateCameraStateCallback(m_State, deltaTime);
    if (Transform* follow = Follow())
        m_State.RawPosition = ComponentPipeline::TargetPosition(follow) + GetLocalPositionForCameraFromInput(m_XAxis.Value, m_YAxis.Value);
    InvokePostPipelineStageCallback(PipelineStage::Body, m_State, deltaTime);
    if (Transform* lookAt = LookAt()) {
        m_State.SetLookAt(ComponentPipeline::TargetPosition(lookAt));
        const Vector3 dir = m_State.ReferenceLookAt - m_State.RawPosition;
        // With the camera practically on its target there is no direction to look along, so the
        // orientation from the pulled state stays.
        if (dir.sqrMagnitude() > 1e-8f) m_State.RawOrientation = Quaternion::LookRotation(dir, worldUp);
    } else {
        m_State.BlendHint |= CameraState::IgnoreLookAtTarget;
    }
    InvokePostPipelineStageCallback(PipelineStage::Aim, m_State, deltaTime);
    InvokePostPipelineStageCallback(PipelineStage::Noise, m_State, deltaTime);
    InvokePostPipelineStageCallback(PipelineStage::Finalize, m_State, deltaTime);
    // Only the raw pose goes to the transform; corrections remain in m_State.
    transform()->set_position(m_State.RawPosition);
    transform()->set_rotation(m_State.RawOrientation);
    set_PreviousStateIsValid(true);
}

// Shifts transform and state by the same delta, so State() already agrees with the transform
// before the next update.
void FreeLook::OnTargetObjectWarped(Transform* target, const Vector3& positionDelta) {
    if (target != Follow()) return;
    transform()->set_position(transform()->position() + positionDelta);
    m_State.RawPosition = m_State.RawPosition + positionDelta;
}

}  // namespace engine::rig
