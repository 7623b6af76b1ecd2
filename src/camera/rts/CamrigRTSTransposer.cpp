/*
 * Places the camera on a sphere around its follow target, from two angles and a distance held in
 * three axes. In each pipeline run the input provider first turns mouse or two-finger gestures
 * into deltas, the axes then read them as axis values 3, 4 and 5, and a running glide pulls the
 * axes towards its goal. The position is computed last from the resulting values. Input that
 * counts as an orbit cancels the glide, while the mouse wheel alone does not.
 */
#include "camera/rts/CamrigRTSTransposer.h"

#include <algorithm>
#include <cmath>

#include "camera/rts/CamrigRTSFreeLook.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

namespace Camrig::RTS {

using engine::Input;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using Util = CamrigRTSFrameStateUtility;

CamrigRTSRollInputProvider::CamrigRTSRollInputProvider() {
    // Skips fingers already held in a slot, so that both slots cannot take the same touch. The
    // lambda captures this and is valid only while the object stays at its address.
    m_TouchValidation = [this](const engine::Touch& t) { return t.fingerId != m_FingerIds[0] && t.fingerId != m_FingerIds[1]; };
}

float CamrigRTSRollInputProvider::GetAxisValue(int axis) {
    switch (axis) {
        case 3: return m_RollDelta.x;
        case 4: return m_RollDelta.y;
        case 5: return m_RollDelta.z;
        default: return 0;
    }
}

namespace {
// Counter-clockwise positive, in degrees.
float SignedAngle(const Vector2& from, const Vector2& to) {
    // A vector of no length has no direction, so there is no turn to report.
    if (from.magnitude() * to.magnitude() < 1e-15f) return 0;
    return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y) * Mathf::Rad2Deg;
}
}  // namespace

bool CamrigRTSRollInputProvider::Evaluate(engine::rig::CameraComponentBase* component) {
    m_RollDelta = Vector3::zero;
    auto* transposer = dynamic_cast<CamrigRTSTransposer*>(component);
    auto* freeLook = component ? dynamic_cast<CamrigRTSFreeLook*>(component->VirtualCamera()) : nullptr;
    // With blocking on, a glide of the body ignores orbit and zoom input until it arrives.
    if (transposer && transposer->Recentering && freeLook && freeLook->m_RecenteringBlock) return false;

    float dx = 0, dy = 0;
    FramePressState state = Util::NotChanged;
    if (m_CurrentInput != CamrigInputType::New) {
        const bool active = m_CurrentInput != CamrigInputType::None;
        const int touchCount = Input::touchCount();
        if (touchCount == 0) {
            Vector2 mouse;
            state = Util::GetMouseFrameState(2, mouse);
            dx = Input::GetAxis("Mouse X");
            dy = Input::GetAxis("Mouse Y");
            // The wheel counts without a button, but only with the pointer inside the safe area.
            if (engine::Screen::safeArea().Contains(mouse)) m_RollDelta.z = Input::mouseScrollDelta().y;
        } else {
            // Kept to detect a swapped finger: its position cannot be compared with the one stored
            // for the old finger.
            const std::array<int, 2> oldIds = m_FingerIds;
            Vector2 p0, p1;
            const FramePressState f0 = Util::GetTouchFrameState(m_FingerIds[0], p0, &m_TouchValidation);
            if (touchCount == 1) {
                m_FingerIds[1] = -1;
                // One finger belongs to the pan, so an orbit in progress ends here.
                state = active ? Util::Released : Util::NotChanged;
            } else {
                const FramePressState f1 = Util::GetTouchFrameState(m_FingerIds[1], p1, &m_TouchValidation);
                if (Util::Has(f0, Util::Pressed) || Util::Has(f1, Util::Pressed) || oldIds != m_FingerIds) {
                    // A fresh pair only records its positions.
                    state = active ? Util::NotChanged : Util::Pressed;
                } else {
                    const Vector2 q0 = m_Pointers[0], q1 = m_Pointers[1];
                    const float m0 = p0.y - q0.y, m1 = p1.y - q1.y;
                    const float smaller = std::min(std::fabs(m0), std::fabs(m1));
                    // Both fingers moving the same way vertically means tilt, by the smaller
                    // movement: 8 and 5 pixels give dy = 0.5 if the threshold is below 5.
                    // Otherwise the frame is read as pinch and twist: a gap growing from 200 to
                    // 220 pixels gives a zoom delta of 2, and a turn of 10 degrees gives dx = 1.
                    if (m0 * m1 > 0 && smaller > m_RollThreshold) {
                        dy = Mathf::Sign(m0) * smaller * 0.1f;
                    } else {
                        const Vector2 v = p1 - p0, w = q1 - q0;
                        m_RollDelta.z = (v.magnitude() - w.magnitude()) * 0.1f;
                        dx = SignedAngle(w, v) * 0.1f;
                    }
                }
                // Stored for a fresh pair as well, so the next frame has something to measure
                // from.
                m_Pointers = {p0, p1};
                if (Util::Has(f1, Util::Released)) m_FingerIds[1] = -1;
            }
        }
        if (Util::Has(state, Util::Pressed)) m_CurrentInput = CamrigInputType::Legacy;
    }
    if (freeLook) {
        for (engine::Component* c : freeLook->gameObject()->components()) {
            auto* rollable = dynamic_cast<ICamrigRTSRollableProvider*>(c);
            if (!rollable || c->IsDestroying()) continue;
            // Only the first live rollable provider is asked. Its refusal also discards the wheel
            // value set above.
            if (!rollable->IsRollable(state)) {
                m_CurrentInput = CamrigInputType::None;
                m_RollDelta.z = 0;
                return false;
            }
            break;
        }
    }
    if (m_CurrentInput == CamrigInputType::None) return false;  // a wheel value stays and zooms
    if (Util::Has(state, Util::Released)) m_CurrentInput = CamrigInputType::None;
    // Reached only with an orbit active, so moving the mouse without the button turns nothing. The
    // release frame still delivers its last movement.
    m_RollDelta.x = dx;
    m_RollDelta.y = dy;
    if (Input::touchCount() > 0) return true;
    return m_CurrentInput != CamrigInputType::None;
}

void CamrigRTSTransposer::UpdateInputAxisProvider() {
    engine::rig::IInputAxisProvider* provider = &m_InputProvider;
    // A provider set on the virtual camera replaces the built-in one for all three axes.
    if (engine::rig::VirtualCameraBase* vcam = VirtualCamera())
        if (engine::rig::IInputAxisProvider* outside = vcam->GetInputAxisProvider()) provider = outside;
    m_RollXAxis.SetInputAxisProvider(3, provider);
    m_RollYAxis.SetInputAxisProvider(4, provider);
    m_ZoomAxis.SetInputAxisProvider(5, provider);
}

void CamrigRTSTransposer::MutateCameraState(engine::rig::CameraState& state, float deltaTime) {
    if (!IsValid()) return;
    // Comes before the axis updates, which read the deltas it stores.
    if (m_InputProvider.Evaluate(this)) CancelRecentering();
    m_ZoomAxis.Update(deltaTime);
    m_RollXAxis.Update(deltaTime);
    m_RollYAxis.Update(deltaTime);
    if (Recentering) {
        m_RollXAxisRecentering.DoRecentering(m_RollXAxis, deltaTime, m_RecenteringValues.x);
        m_RollYAxisRecentering.DoRecentering(m_RollYAxis, deltaTime, m_RecenteringValues.y);
        m_ZoomAxisRecentering.DoRecentering(m_ZoomAxis, deltaTime, m_RecenteringValues.z);
        const Vector3 now(m_RollXAxis.Value, m_RollYAxis.Value, m_ZoomAxis.Value);
        // Compares both angles and the distance as one vector; the glide ends once their combined
        // difference is 0.1 or less.
        if ((now - m_RecenteringValues).sqrMagnitude() <= 0.01f) CancelRecentering();
    }
    // The tilt is applied first and the turn around the vertical second. Angles 90 and 30 with
    // distance 10 give the offset (8.66, 5, 0).
    const Vector3 direction =
        Quaternion::AngleAxis(m_RollXAxis.Value, Vector3::up) * (Quaternion::AngleAxis(m_RollYAxis.Value, Vector3(-1, 0, 0)) * Vector3::forward);
    state.RawPosition = FollowTargetPosition() + direction * m_ZoomAxis.Value;
}

// Inverse of the placement in MutateCameraState, so the next run keeps the camera where it was
// put. An offset of (-3, 4, 0) gives distance 5, azimuth -90 and elevation 53.13 degrees. The
// rotation is not needed, as the angles follow from the offset.
void CamrigRTSTransposer::ForceCameraPosition(const Vector3& position, const Quaternion& /*rotation*/) {
    const Vector3 d = position - LookAtTargetPosition();
    const Vector3 flat(d.x, 0, d.z);
    m_ZoomAxis.Value = d.magnitude();
    float azimuth = flat.sqrMagnitude() > 0 ? Vector3::Angle(Vector3::forward, flat) : 0.0f;
    // Angle has no sign, so the side comes from x.
    if (d.x < 0) azimuth = -azimuth;
    m_RollXAxis.Value = azimuth;
    m_RollYAxis.Value = flat.sqrMagnitude() > 0 && d.sqrMagnitude() > 0 ? Vector3::Angle(d, flat) : 0.0f;
}

// The goal is kept in the order horizontal angle, vertical angle, distance, and MutateCameraState
// compares it in that order.
void CamrigRTSTransposer::DoRecentering(float rollX, float rollY, float zoom) {
    m_RecenteringValues = Vector3(rollX, rollY, zoom);
    m_RollXAxisRecentering.CancelRecentering();
    m_RollYAxisRecentering.CancelRecentering();
    m_ZoomAxisRecentering.CancelRecentering();
    Recentering = true;
}

void CamrigRTSTransposer::CancelRecentering() {
    Recentering = false;
    m_RollXAxisRecentering.CancelRecentering();
    m_RollYAxisRecentering.CancelRecentering();
    m_ZoomAxisRecentering.CancelRecentering();
}

void CamrigRTSTransposer::setRollXAndYAxisSpeedToZero() {
    m_RollXAxis.m_MaxSpeed = 0;
    m_RollYAxis.m_MaxSpeed = 0;
}

void CamrigRTSTransposer::setRollXAndYAxisSpeedInitValue() {
    m_RollXAxis.m_MaxSpeed = m_InitSpeed;
    m_RollYAxis.m_MaxSpeed = m_InitSpeed;
}

// Remembers a single earlier speed. Pair each call with BackZoomAxisSpeed: a second call in a row
// would save the first call's value instead.
void CamrigRTSTransposer::SetZoomAxisSpeed(float value) {
    m_oldZoomSpeed = m_ZoomAxis.m_MaxSpeed;
    m_ZoomAxis.m_MaxSpeed = value;
}

void CamrigRTSTransposer::BackZoomAxisSpeed() { m_ZoomAxis.m_MaxSpeed = m_oldZoomSpeed; }

}  // namespace Camrig::RTS
