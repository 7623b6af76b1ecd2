/*
 * Blends the states of two rigs by an axis that the mouse wheel or a two-finger pinch can drive.
 * On each update the camera recentres the axis, steps both rigs, mixes their states and only then
 * reads input, so a new axis value shows in the next update. The input provider keeps finger ids,
 * positions and the current press between calls, and so has to be evaluated regularly to measure a
 * pinch correctly.
 */
#include "camera/blend/CamrigBlendCamera.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/math/Mathf.h"
#include "engine/input/Input.h"
#include "engine/rig/CameraBrain.h"

namespace Camrig {

using engine::Input;
using engine::Vector2;
using engine::Vector3;
using RTS::CamrigInputType;
using Util = RTS::CamrigRTSFrameStateUtility;

CamrigBlendInputProvider::CamrigBlendInputProvider() {
    // Turns down fingers already tracked, so one touch cannot fill both slots.
    m_TouchValidation = [this](const engine::Touch& t) { return t.fingerId != m_FingerIds[0] && t.fingerId != m_FingerIds[1]; };
}

// The return value tells whether a press is going on, not whether there is zoom: wheel movement
// sets m_Zoom even when this returns false.
bool CamrigBlendInputProvider::Evaluate() {
    m_Zoom = 0;
    RTS::FramePressState state = Util::NotChanged;
    if (Input::touchCount() == 0) {
        Vector2 mouse;
        state = Util::GetMouseFrameState(2, mouse);
        if (engine::Screen::safeArea().Contains(Input::mousePosition())) m_Zoom = Input::mouseScrollDelta().y;
    } else {
        Vector2 p0, p1;
        // The ids before the lookups, compared below to notice that a slot now follows another
        // finger.
        const int id0 = m_FingerIds[0], id1 = m_FingerIds[1];
        const RTS::FramePressState f0 = Util::GetTouchFrameState(m_FingerIds[0], p0, &m_TouchValidation);
        if (Input::touchCount() == 1) {
            // One finger cannot pinch: forget the second and end any press in progress.
            m_FingerIds[1] = -1;
            state = m_CurrentInput != CamrigInputType::None ? Util::Released : Util::NotChanged;
        } else {
            const RTS::FramePressState f1 = Util::GetTouchFrameState(m_FingerIds[1], p1, &m_TouchValidation);
            // When a finger is new, the stored positions belong to another pair, so this frame
            // only sets a fresh baseline. Otherwise the change in spacing is the zoom: from 100 to
            // 120 gives 20 * 0.1 = 2.
            if (Util::Has(f0, Util::Pressed) || Util::Has(f1, Util::Pressed) || id0 != m_FingerIds[0] || id1 != m_FingerIds[1])
                state = m_CurrentInput == CamrigInputType::None ? Util::Pressed : Util::NotChanged;
            else
                m_Zoom = ((p1 - p0).magnitude() - (m_Pointers[1] - m_Pointers[0]).magnitude()) * 0.1f;
            m_Pointers = {p0, p1};
            if (Util::Has(f1, Util::Released)) m_FingerIds[1] = -1;
        }
    }
    if (Util::Has(state, Util::Pressed)) m_CurrentInput = CamrigInputType::Legacy;
    if (m_CurrentInput == CamrigInputType::None) return false;
    // Cleared after the test above, so the call that sees the release can still return true while
    // a finger is down.
    if (Util::Has(state, Util::Released)) m_CurrentInput = CamrigInputType::None;
    return Input::touchCount() > 0 || m_CurrentInput != CamrigInputType::None;
}

CamrigBlendCamera::CamrigBlendCamera()
    : m_BlendAxis(0, 1, false, 2, 0.2f, 0.1f, "Mouse ScrollWheel", false, engine::rig::AxisState::SpeedMode::MaxSpeed) {}

// The rigs are stepped by this camera and keep their own history, so the flag has to reach them as
// well.
void CamrigBlendCamera::SetPreviousStateIsValid(bool v) {
    for (auto& rig : m_Rigs)
        if (auto* r = rig.Get()) r->set_PreviousStateIsValid(v);
    set_PreviousStateIsValid(v);
}

void CamrigBlendCamera::UpdateInputAxisProvider() {
    engine::rig::IInputAxisProvider* outside = GetInputAxisProvider();
    // A provider found on the camera takes precedence over the built-in one. One attached later is
    // picked up only when this runs again.
    m_BlendAxis.SetInputAxisProvider(0, outside ? outside : &m_InputProvider);
}

void CamrigBlendCamera::OnValidate() {
    m_BlendAxis.Validate();
    m_BlendRecentering.Validate();
    m_Lens.Validate();
}

void CamrigBlendCamera::OnEnable() {
    VirtualCameraBase::OnEnable();
    UpdateInputAxisProvider();
}

void CamrigBlendCamera::InternalUpdateCameraState(const Vector3& worldUp, float deltaTime) {
    m_State = PullStateFromVirtualCamera(worldUp, m_Lens);
    // Pulls the axis towards 0, the first rig, before the weight is read below.
    m_BlendRecentering.DoRecentering(m_BlendAxis, deltaTime, 0);
    engine::rig::VirtualCameraBase* a = m_Rigs[0].Get();
    engine::rig::VirtualCameraBase* b = m_Rigs[1].Get();
    // With no rigs the state pulled from the camera itself stands, and input is not read.
    if (!a && !b) return;
    // The brain updates only the winner, so the blended rigs are stepped here.
    for (engine::rig::VirtualCameraBase* rig : {a, b})
        if (rig && rig != this) rig->InternalUpdateCameraState(worldUp, deltaTime);
    // At either end the rig's state is taken unblended. If one rig is missing, the other fills
    // both sides of the Lerp, so the weight no longer matters.
    const float t = m_BlendAxis.Value;
    if (engine::Mathf::Approximately(t, 0) && a)
        m_State = a->State();
    else if (engine::Mathf::Approximately(t, 1) && b)
        m_State = b->State();
    else
        m_State = engine::rig::CameraState::Lerp((a ? a : b)->State(), (b ? b : a)->State(), t);
    InvokePostPipelineStageCallback(engine::rig::PipelineStage::Finalize, m_State, deltaTime);
    set_PreviousStateIsValid(true);

    // Runs even when the camera is not live, which keeps the finger tracking current; only a live
    // camera lets the input move the axis, and such a move cancels the recentring.
    m_InputProvider.Evaluate();
    engine::rig::CameraBrain* brain = engine::rig::CameraBrain::FindPotentialTargetBrain(this);
    if (brain && brain->IsLive(this) && deltaTime > 0 && m_BlendAxis.Update(deltaTime)) m_BlendRecentering.CancelRecentering();
}

}  // namespace Camrig
