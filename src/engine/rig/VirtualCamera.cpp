/*
 * Runs a pipeline of components over a camera state. An update starts from the pulled state and
 * lens, adds the look-at point, lets the components change the state and writes the raw pose to
 * the transform. The other overrides pass their question or event on to the same pipeline.
 */
#include "engine/rig/VirtualCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine::rig {

const std::vector<CameraComponentBase*>& VirtualCamera::GetComponentPipeline() const { return m_Pipeline.Get(*this); }

void VirtualCamera::InternalUpdateCameraState(const Vector3& worldUp, float deltaTime) {
    m_State = PullStateFromVirtualCamera(worldUp, m_Lens);
    // Set before the pipeline runs, so that its components find the look-at point in the state.
    if (Transform* lookAt = LookAt()) m_State.SetLookAt(ComponentPipeline::TargetPosition(lookAt));
    ComponentPipeline::Run(*this, GetComponentPipeline(), m_State, deltaTime);
    transform()->set_position(m_State.RawPosition);
    transform()->set_rotation(m_State.RawOrientation);
    set_PreviousStateIsValid(true);
}

// Components hear of the new pose first, then the base class; the stored state is patched last so
// State() returns it without waiting for an update.
void VirtualCamera::ForceCameraPosition(const Vector3& pos, const Quaternion& rot) {
    for (CameraComponentBase* c : GetComponentPipeline()) c->ForceCameraPosition(pos, rot);
    VirtualCameraBase::ForceCameraPosition(pos, rot);
    m_State.RawPosition = pos;
    m_State.RawOrientation = rot;
    set_PreviousStateIsValid(true);
}

void VirtualCamera::OnTargetObjectWarped(Transform* target, const Vector3& positionDelta) {
    // Only a warp of the follow target moves the camera itself, but components are told of any
    // target and decide for themselves.
    if (target == Follow()) {
        transform()->set_position(transform()->position() + positionDelta);
        m_State.RawPosition = m_State.RawPosition + positionDelta;
    }
    for (CameraComponentBase* c : GetComponentPipeline()) c->OnTargetObjectWarped(target, positionDelta);
}

bool VirtualCamera::RequiresUserInput() const {
    const auto& p = GetComponentPipeline();
    return std::any_of(p.begin(), p.end(), [](const CameraComponentBase* c) { return c->RequiresUserInput(); });
}

// The slowest part decides: a base time of 0.2 with components at 0.5 and 1 gives 1.
float VirtualCamera::GetMaxDampTime() const {
    float time = VirtualCameraBase::GetMaxDampTime();
    for (CameraComponentBase* c : GetComponentPipeline()) time = std::max(time, c->GetMaxDampTime());
    return time;
}

void VirtualCamera::OnDestroy() { ComponentPipeline::RevealHidden(*this); }

}  // namespace engine::rig
