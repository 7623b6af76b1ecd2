/*
 * Turns panning input, glides and a follow target into a camera pose once per update. The look
 * point lives in three axes and is mirrored into a hidden dummy, which stands in as the target
 * while no real one is set. An update first moves the look point by glide and input, then clamps
 * it and moves the dummy, and then runs the component pipeline, which places and aims the camera
 * around the target.
 */
#include "camera/rts/CamrigRTSFreeLook.h"

#include <algorithm>

#include "camera/rts/CamrigRTSTransposer.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Camrig::RTS {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;
using engine::rig::AxisState;
using engine::rig::ComponentPipeline;

// The range covers the finite floats, so the axis itself sets no limit; the polygon in the input
// provider's Clamp does that.
AxisState CamrigRTSFreeLook::LookPointAxis() {
    constexpr float kMax = 3.4028235e38f;
    return AxisState(-kMax, kMax, false, 1, 0.1f, 2, "", true, AxisState::SpeedMode::InputValueGain);
}

Transform* CamrigRTSFreeLook::Follow() const {
    if (Transform* t = m_Target.Get()) return t;
    return m_Dummy.Get();
}

// More than a getter: it re-registers the providers, projects the look point onto the plane again
// and creates the dummy if there is none.
Transform* CamrigRTSFreeLook::GetDummy() {
    UpdateInputAxisProvider();
    return m_Dummy.Get();
}

void CamrigRTSFreeLook::MoveDummy(const Vector3& p) {
    if (Transform* dummy = m_Dummy.Get()) dummy->set_position(p);
}

void CamrigRTSFreeLook::SetLookPoint(const Vector3& p) {
    m_XAxis.Value = p.x;
    m_YAxis.Value = p.y;
    m_ZAxis.Value = p.z;
    MoveDummy(p);
}

// SetVirtualCamera comes first because it rebuilds the plane that GetClosestPoint uses. With a
// plane at height 0, a look point of (3, 2, 5) becomes (3, 0, 5). Running this again applies a
// changed plane position or normal.
void CamrigRTSFreeLook::UpdateInputAxisProvider() {
    m_InputProvider.SetVirtualCamera(this);
    m_XAxis.SetInputAxisProvider(0, &m_InputProvider);
    m_YAxis.SetInputAxisProvider(1, &m_InputProvider);
    m_ZAxis.SetInputAxisProvider(2, &m_InputProvider);
    const Vector3 p = m_InputProvider.GetClosestPoint(LookPoint());
    if (!m_Dummy) {
        GameObject* dummy = GameObject::Create(DummyName, gameObject()->scene());
        dummy->set_hideFlags(engine::HideFlags::HideInHierarchy);
        m_Dummy = dummy->transform();
    }
    // Comes after the dummy is created, so a new dummy starts at the look point too.
    SetLookPoint(p);
}

void CamrigRTSFreeLook::OnEnable() {
    VirtualCameraBase::OnEnable();
    m_State = PullStateFromVirtualCamera(Vector3::up, m_Lens);
    m_ComponentPipeline.Invalidate();
    GameObject* owner = ComponentPipeline::EnsureOwner(*this);
    m_ComponentOwner = owner;
    bool body = false, aim = false;
    for (engine::rig::CameraComponentBase* c : ComponentPipeline::Collect(*this)) {
        body = body || c->Stage() == engine::rig::PipelineStage::Body;
        aim = aim || c->Stage() == engine::rig::PipelineStage::Aim;
    }
    // Stages that no component covers get a default, so the pipeline can both place and aim the
    // camera.
    if (!body) owner->AddComponent<CamrigRTSTransposer>();
    if (!aim) owner->AddComponent<engine::rig::HardLookAt>();
    // The list cached earlier would lack the components just added.
    m_ComponentPipeline.Invalidate();
    UpdateInputAxisProvider();
}

void CamrigRTSFreeLook::OnDestroy() {
    ComponentPipeline::RevealHidden(*this);
    if (Transform* dummy = m_Dummy.Get()) engine::Object::Destroy(dummy->gameObject());
}

// Only records the goal and restarts the three glides; the movement happens in
// InternalUpdateCameraState. User input ends it early unless m_RecenteringBlock is set.
void CamrigRTSFreeLook::DoRecentering(const Vector3& position) {
    m_RecenteringPosition = position;
    m_XAxisRecentering.CancelRecentering();
    m_YAxisRecentering.CancelRecentering();
    m_ZAxisRecentering.CancelRecentering();
    m_Recentering = true;
}

void CamrigRTSFreeLook::CancelRecentering() {
    m_Recentering = false;
    m_XAxisRecentering.CancelRecentering();
    m_YAxisRecentering.CancelRecentering();
    m_ZAxisRecentering.CancelRecentering();
}

Vector3 CamrigRTSFreeLook::GetClosestDummyPosition(const Vector3& position, const Quaternion& rotation) {
    return m_InputProvider.GetWorldPosition(engine::Ray(position, rotation * Vector3::forward));
}

float CamrigRTSFreeLook::GetMaxDampTime() const {
    float time = VirtualCameraBase::GetMaxDampTime();
    for (engine::rig::CameraComponentBase* c : GetComponentPipeline()) time = std::max(time, c->GetMaxDampTime());
    return time;
}

void CamrigRTSFreeLook::InternalUpdateCameraState(const Vector3& worldUp, float deltaTime) {
    // The UI covers the world: nothing moves and no input is read.
    if (engine::render::Camera* main = engine::render::Camera::main(); main && main->cullingMask() == 0) return;
    m_State = PullStateFromVirtualCamera(worldUp, m_Lens);

    if (m_Recentering) {
        m_XAxisRecentering.DoRecentering(m_XAxis, deltaTime, m_RecenteringPosition.x);
        m_YAxisRecentering.DoRecentering(m_YAxis, deltaTime, m_RecenteringPosition.y);
        m_ZAxisRecentering.DoRecentering(m_ZAxis, deltaTime, m_RecenteringPosition.z);
        // The limit is squared: the glide ends within 0.1 units of its goal.
        if ((LookPoint() - m_RecenteringPosition).sqrMagnitude() <= 0.01f) CancelRecentering();
    }
    // On user input the delta is subtracted directly and the axes are not updated. Otherwise their
    // Update pulls the provider's values, which is how edge scrolling arrives.
    if (m_InputProvider.Evaluate()) {
        const Vector3 delta = m_InputProvider.moveDelta();
        m_XAxis.Reset();
        m_YAxis.Reset();
        m_ZAxis.Reset();
        m_XAxis.Value -= delta.x;
        m_YAxis.Value -= delta.y;
        m_ZAxis.Value -= delta.z;
        CancelRecentering();
        // A weak follow lasts until the user first takes hold of the camera; after that the dummy
        // is the target again.
        if (m_IsWeakFollow) {
            m_IsWeakFollow = false;
            set_Follow(nullptr);
        }
    } else {
        m_XAxis.Update(deltaTime);
        m_YAxis.Update(deltaTime);
        m_ZAxis.Update(deltaTime);
    }
    Vector3 p = LookPoint();
    // A glide may pass or reach points outside the polygon. The frame that ends it clamps again.
    if (!m_Recentering) p = m_InputProvider.Clamp(p);
    // Must precede the pipeline run, which may be following the dummy.
    SetLookPoint(p);

    if (Transform* lookAt = LookAt()) m_State.SetLookAt(ComponentPipeline::TargetPosition(lookAt));
    ComponentPipeline::Run(*this, GetComponentPipeline(), m_State, deltaTime);
    // During a drag the state is still computed, but the transform is left to whoever is moving
    // it.
    if (!m_UserIsDragging) {
        transform()->set_position(m_State.RawPosition);
        transform()->set_rotation(m_State.RawOrientation);
    }
    set_PreviousStateIsValid(true);
}

void CamrigRTSFreeLook::ForceCameraPosition(const Vector3& pos, const Quaternion& rot) {
    // The look point moves first because the body derives its angles and zoom from the offset
    // between the new position and the look-at target.
    SetLookPoint(GetClosestDummyPosition(pos, rot));
    set_PreviousStateIsValid(true);
    transform()->set_position(pos);
    transform()->set_rotation(rot);
    m_State.RawPosition = pos;
    m_State.RawOrientation = rot;
    for (engine::rig::CameraComponentBase* c : GetComponentPipeline()) c->ForceCameraPosition(pos, rot);
    VirtualCameraBase::ForceCameraPosition(pos, rot);
}

void CamrigRTSFreeLook::OnTargetObjectWarped(Transform* target, const Vector3& positionDelta) {
    // With no target set, Follow() is the dummy, so a warp of that dummy counts as well.
    if (target != Follow()) return;
    transform()->set_position(transform()->position() + positionDelta);
    m_State.RawPosition = m_State.RawPosition + positionDelta;
    for (engine::rig::CameraComponentBase* c : GetComponentPipeline()) c->OnTargetObjectWarped(target, positionDelta);
}

}  // namespace Camrig::RTS
