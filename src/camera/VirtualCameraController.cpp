/*
 * Turns pointer and touch gestures into moves of m_Target and changes of the lens size. Pans,
 * orthographic zooms and coasting all pass through SetTargetPosition, which asks CalculateOffset
 * how far the view would leave m_LimitBounds, takes that back out and raises the two events.
 * Gesture handlers act at once, while LateUpdate adds the zoom spring and the coasting and
 * measures the drag velocity. The size clamps read adjusted limits, so RecalculateOrthoSizeLimit
 * has to run after the box or the configured sizes change. The move controller uses the same
 * SetTargetPosition and gives up when it finds a drag or pinch going on.
 */
#include "camera/VirtualCameraController.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/CameraComponentBase.h"
#include "engine/rig/VirtualCamera.h"
#include "ui/adapt/ScreenAdapter.h"

namespace CV {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;
using engine::rig::FramingTransposer;

namespace {
// Overrun below this counts as touching the box, so rounding in the transforms does not cause a
// correction.
constexpr float kTolerance = 0.001f;

// An exception from a listener ends here, so SetTargetPosition still finishes its bounds and
// returns its offset.
template <typename E, typename V>
void RaiseSwallowing(const E& event, const V& value) {
    try {
        event.Invoke(value);
    } catch (const std::exception&) {
    } catch (...) {
    }
}
}  // namespace

VirtualCameraController::VirtualCameraController()
    : m_ScreenHandler(engine::Delegate<void(float)>::Bind(this, &VirtualCameraController::OnScreenChanged)) {}

VirtualCameraController::~VirtualCameraController() = default;

engine::rig::VirtualCamera* VirtualCameraController::VirtualCamera() {
    // A failed lookup is not remembered; the next call tries again.
    if (!m_VirtualCamera) m_VirtualCamera = GetComponent<engine::rig::VirtualCamera>();
    return m_VirtualCamera.Get();
}

// Points into the camera component itself, so writing through it changes the live lens. Null when
// there is no virtual camera.
engine::rig::LensSettings* VirtualCameraController::Lens() {
    engine::rig::VirtualCamera* vcam = VirtualCamera();
    return vcam ? &vcam->m_Lens : nullptr;
}

Vector3 VirtualCameraController::TargetPosition() const {
    engine::Transform* t = m_Target.Get();
    // Without a target this gives the origin, so callers that need a real position test m_Target
    // first.
    return t ? t->position() : Vector3::zero;
}

bool VirtualCameraController::Usable(VirtualCameraController* c) {
    if (!c) return false;
    engine::rig::VirtualCamera* vcam = c->VirtualCamera();
    if (!vcam) return false;
    engine::rig::CameraBrain* brain = engine::rig::CameraBrain::FindPotentialTargetBrain(vcam);
    if (!brain) return false;
    engine::render::Camera* camera = brain->OutputCamera();
    return camera && camera->isActiveAndEnabled();
}

float VirtualCameraController::Aspect() {
    const int h = engine::Screen::height();
    return h > 0 ? static_cast<float>(engine::Screen::width()) / static_cast<float>(h) : 1.0f;
}

// Shrinks the maximum until the view fits the box in both directions. With extents (8, 5), ratio 2
// and sizes 1 to 5000, the height gives 5, then 8 < 10 lowers it to 8 / 2 = 4.
void VirtualCameraController::RecalculateOrthoSizeLimit(float ratio) {
    float lo = m_MinimumOrthoSize, hi = m_MaximumOrthoSize, soft = m_SoftOrthoSize;
    const Vector3 ext = m_LimitBounds.extents();
    if (ext.y < hi) hi = ext.y;
    if (ext.x < hi * ratio) hi = ext.x / ratio;
    // A box smaller than the minimum size wins over it. This also keeps low <= high, which
    // std::clamp requires.
    if (hi < lo) lo = hi;
    const float half = (hi - lo) / 2;
    // Stops the two soft margins from crossing: for a range of 1 to 2 and a margin of 1, half is
    // 0.5 and the margin becomes 0.499.
    if (soft > half) soft = std::max(half - 0.001f, 0.0f);
    m_AdjustMinimumOrthoSize = lo, m_AdjustMaximumOrthoSize = hi, m_AdjustSoftOrthoSize = soft;
}

void VirtualCameraController::OnScreenChanged(float ratio) {
    RecalculateOrthoSizeLimit(ratio);
    // A zero move still runs the limit check, which fits the current view to the box under the new
    // ratio.
    SetTargetDelta(Vector3::zero);
}

void VirtualCameraController::SetOrthographicSize(float size) {
    engine::rig::LensSettings* lens = Lens();
    // The requested size is compared before clamping, so asking for the current size neither moves
    // the target nor raises events.
    if (!lens || Mathf::Approximately(size, lens->OrthographicSize)) return;
    size = std::clamp(size, m_AdjustMinimumOrthoSize, m_AdjustMaximumOrthoSize);
    const float old = lens->OrthographicSize;
    lens->OrthographicSize = size;
    const float w = static_cast<float>(std::max(engine::Screen::width(), 1));
    const float h = static_cast<float>(std::max(engine::Screen::height(), 1));
    // Shifts the target so the world point under m_ScreenPosition stays put. Going from size 5 to
    // 4 at aspect 2 with the pointer on the right edge gives 1 * 2 * 0.5 * 2 = 2, just what the
    // half width loses (10 to 8).
    SetTargetDelta(Vector3((old - size) * Aspect() * (m_ScreenPosition.x / w - 0.5f) * 2,
                           (old - size) * (m_ScreenPosition.y / h - 0.5f) * 2, 0));
}

// The delta is in camera axes, x right and y up on screen, and is rotated into world space here.
void VirtualCameraController::SetTargetDelta(const Vector3& delta) {
    engine::rig::VirtualCamera* vcam = VirtualCamera();
    if (!m_Target || !vcam) return;
    SetTargetPosition(TargetPosition() + vcam->transform()->rotation() * delta);
}

// Returns the part of the request that the limits took away, zero if nothing was;
// VirtualCameraMoveController uses it to tell a blocked axis from an unfinished one.
Vector3 VirtualCameraController::SetTargetPosition(const Vector3& position) {
    engine::rig::VirtualCamera* vcam = VirtualCamera();
    engine::Transform* target = m_Target.Get();
    if (!target || !vcam) return Vector3::zero;
    const Vector3 offset = CalculateOffset(position);
    target->set_position(position - offset);
    RaiseSwallowing(m_OnTargetMoved, target->position());
    auto* body = vcam->GetCinemachineComponent<FramingTransposer>();
    if (!body) return offset;
    // Read only now because CalculateOffset may have reduced the size.
    const float size = vcam->m_Lens.OrthographicSize;
    m_TargetBounds = engine::Bounds(target->position(), Vector3(Aspect() * size, size, body->m_CameraDistance) * 2);
    RaiseSwallowing(m_OnViewportChanged, m_TargetBounds);
    return offset;
}

// Besides returning the world-space overrun of a view centred on the position, this writes the
// lens size when the view is larger than the box.
Vector3 VirtualCameraController::CalculateOffset(const Vector3& position) {
    engine::rig::VirtualCamera* vcam = VirtualCamera();
    if (!vcam) return Vector3::zero;
    engine::Transform* t = vcam->transform();
    const engine::Quaternion rot = t->rotation();
    const Vector3 p = t->InverseTransformPoint(position);
    // Rotating the corners first cancels the rotation in the inverse transform, so the box is
    // measured along the camera's axes rather than the world's.
    Vector3 lo = t->InverseTransformPoint(rot * m_LimitBounds.min());
    Vector3 hi = t->InverseTransformPoint(rot * m_LimitBounds.max());
    float size = vcam->m_Lens.OrthographicSize;
    const float aspect = Aspect();
    const float w = aspect * size, h = size;

    float ox = 0, oy = 0;
    float fitWidth = -1, fitHeight = -1;
    const float left = p.x - w - lo.x, right = p.x + w - hi.x;
    // Both sides stick out: centre on the box and shrink to its width. For a box from -5 to 5, p.x
    // = 1 and w = 8, left is -2 and right is 4, so ox = 1 and the half width becomes 8 - 3 = 5.
    if (left < -kTolerance && right > kTolerance) {
        ox = (left + right) / 2;
        fitWidth = (w - (right - left) / 2) / aspect;
    } else if (right > kTolerance && left >= -kTolerance) {
        ox = right;
    } else if (left < -kTolerance) {
        ox = left;
    }
    const float bottom = p.y - h - lo.y, top = p.y + h - hi.y;
    if (bottom < -kTolerance && top > kTolerance) {
        oy = (bottom + top) / 2;
        // No division by aspect here, since the orthographic size is itself the half height.
        fitHeight = h - (top - bottom) / 2;
    } else if (top > kTolerance && bottom >= -kTolerance) {
        oy = top;
    } else if (bottom < -kTolerance) {
        oy = bottom;
    }
    // Wider and taller than the box at once: the smaller size fits both ways.
    if (fitWidth >= 0 && fitHeight >= 0)
        size = std::min(fitWidth, fitHeight);
    else if (fitWidth >= 0)
        size = fitWidth;
    else if (fitHeight >= 0)
        size = fitHeight;
    // Written directly because SetOrthographicSize would move the target and come back into this
    // method.
    vcam->m_Lens.OrthographicSize = size;
    return t->TransformDirection(Vector3(ox, oy, 0));
}

// Signed distance back to the soft range: with soft limits 2 and 3, a size of 3.6 gives -0.6. Zero
// inside the range or for a perspective lens.
float VirtualCameraController::CalculateOrthoSizeOffset() {
    engine::rig::LensSettings* lens = Lens();
    if (!lens || !lens->Orthographic) return 0;
    const float size = lens->OrthographicSize;
    if (size < SoftMinimumOrthoSize()) return SoftMinimumOrthoSize() - size;
    if (size > SoftMaximumOrthoSize()) return SoftMaximumOrthoSize() - size;
    return 0;
}

void VirtualCameraController::OnScroll(engine::ui::PointerEventData& e) {
    engine::rig::LensSettings* lens = Lens();
    if (!m_Target || !lens) return;
    // Has to be set before SetOrthographicSize, which zooms about this point.
    m_ScreenPosition = e.position;
    if (lens->Orthographic) {
        SetOrthographicSize(lens->OrthographicSize - e.scrollDelta.y * m_ScrollSensitivity);
    } else if (auto* body = VirtualCamera()->GetCinemachineComponent<FramingTransposer>()) {
        body->m_CameraDistance -= e.scrollDelta.y * m_ScrollSensitivity;
    }
}

void VirtualCameraController::OnInitializePotentialDrag(engine::ui::PointerEventData& e) {
    if (e.button != engine::ui::PointerEventData::InputButton::Left) return;
    // A new press stops the coasting even if no drag follows.
    m_Velocity = Vector3::zero;
}

void VirtualCameraController::OnBeginDrag(engine::ui::PointerEventData& e) {
    if (e.button != engine::ui::PointerEventData::InputButton::Left) return;
    Dragging = true;
    // Starting from the press position lets the first OnDrag include the travel made before the
    // drag began.
    m_ScreenPosition = e.pressPosition;
}

void VirtualCameraController::PanByScreen(const Vector2& d) {
    engine::rig::LensSettings* lens = Lens();
    if (!lens) return;
    const float size = lens->OrthographicSize;
    const float w = static_cast<float>(std::max(engine::Screen::width(), 1));
    const float h = static_cast<float>(std::max(engine::Screen::height(), 1));
    // Dragging across the whole screen moves the target by one full view width or height, and the
    // minus sign makes the scene follow the pointer. At size 5 and aspect 2, a tenth of the width
    // gives 2 * 5 * 0.1 * -2 = -2.
    SetTargetDelta(Vector3(Aspect() * size * d.x / w * -2, size * d.y / h * -2, 0));
}

void VirtualCameraController::OnDrag(engine::ui::PointerEventData& e) {
    if (e.button != engine::ui::PointerEventData::InputButton::Left || !Dragging) return;
    const Vector2 d = e.position - m_ScreenPosition;
    m_ScreenPosition = e.position;
    PanByScreen(d);
}

void VirtualCameraController::OnEndDrag(engine::ui::PointerEventData& e) {
    if (e.button != engine::ui::PointerEventData::InputButton::Left) return;
    // m_Velocity keeps its last measured value, which LateUpdate now turns into coasting.
    Dragging = false;
}

void VirtualCameraController::OnBeginPinch(PinchEventData& e) {
    Pinching = true;
    m_PinchPosition = e.pressPosition();
}

void VirtualCameraController::OnPinch(PinchEventData& e) {
    engine::rig::LensSettings* lens = Lens();
    if (!Pinching || !lens) return;
    const float last = e.lastPinchDelta.magnitude();
    // Fingers too close to measure, or crossed over: keep the size, still follow the midpoint.
    if (last >= 1e-5f) {
        // Only the spread along the previous finger direction counts, so twisting alone does not
        // zoom in. Fingers going from 100 to 125 apart turn size 5 into 5 * 100 / 125 = 4. The
        // adjusted limits are not applied here; the spring in LateUpdate handles them.
        const float s = Vector2::Dot(e.pinchDelta, e.lastPinchDelta / last);
        if (s > 0) lens->OrthographicSize = lens->OrthographicSize * last / s;
    }
    const Vector2 m = e.position();
    const Vector2 d = m - m_PinchPosition;
    m_PinchPosition = m;
    PanByScreen(d);
}

void VirtualCameraController::OnEndPinch(PinchEventData&) { Pinching = false; }

void VirtualCameraController::OnEnable() {
    UISystem::ScreenAdapter::AddOnScreenChanged(m_ScreenHandler);
    if (engine::rig::LensSettings* lens = Lens())
        SetOrthographicSize(std::clamp(lens->OrthographicSize, SoftMinimumOrthoSize(), std::max(SoftMinimumOrthoSize(), SoftMaximumOrthoSize())));
    // Taken after the size change, which may have moved the target, so that shift is not measured
    // as drag speed.
    m_PrevPosition = TargetPosition();
    m_ScreenPosition = Vector2::zero;
}

void VirtualCameraController::OnDisable() {
    UISystem::ScreenAdapter::RemoveOnScreenChanged(m_ScreenHandler);
    Dragging = false;
    m_Velocity = Vector3::zero;
    m_OrthoVelocity = 0;
}

void VirtualCameraController::LateUpdate() {
    engine::rig::LensSettings* lens = Lens();
    if (!m_Target || !lens) return;
    const float dt = engine::Time::deltaTime();
    const float offset = CalculateOrthoSizeOffset();
    // A remaining velocity keeps the spring running even after the size has reached the soft
    // range.
    if (!Mathf::Approximately(offset, 0) || !Mathf::Approximately(m_OrthoVelocity, 0)) {
        const float size = lens->OrthographicSize;
        const float next = Mathf::SmoothDamp(size, size + offset, m_OrthoVelocity, m_Elasticity, INFINITY, dt);
        if (std::fabs(m_OrthoVelocity) < 1) m_OrthoVelocity = 0;
        SetOrthographicSize(next);
    }
    if (Dragging) {
        // A frame without time keeps the velocity it had.
        if (dt > 0) m_Velocity = (TargetPosition() - m_PrevPosition) / dt;
    } else if (m_Velocity.sqrMagnitude() >= 9.9999994e-11f) {
        // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed of
        // 10 falls to 1.35 after one second.
        m_Velocity = m_Velocity * std::pow(m_DecelerationRate, dt);
        const Vector3 step = m_Velocity;
        // Ends the coasting below a speed of about 0.32; the step already taken is still applied.
        if (m_Velocity.sqrMagnitude() < 0.1f) m_Velocity = Vector3::zero;
        SetTargetPosition(TargetPosition() + step * dt);
    }
    m_PrevPosition = TargetPosition();
}

VirtualCameraController* VirtualCameraMoveController::CameraController() {
    // Looks the component up again once the cached controller has no live camera. The result is
    // not tested again, so it may be null or still unusable.
    if (!VirtualCameraController::Usable(m_CameraController.Get())) m_CameraController = GetComponent<VirtualCameraController>();
    return m_CameraController.Get();
}

void VirtualCameraMoveController::LateUpdate() {
    if (!Moving) return;
    VirtualCameraController* c = CameraController();
    if (!c || !c->m_Target) return;
    // The user's gesture cancels the glide for good; it does not resume afterwards.
    if (c->Dragging || c->Pinching) {
        Moving = false;
        return;
    }
    // Covers a share of the remaining distance, 6% at speed 3 and dt 0.02. The cap at 1 keeps a
    // long frame from overshooting.
    const float t = std::clamp(engine::Time::deltaTime() * m_Speed, 0.0f, 1.0f);
    const Vector3 position = c->TargetPosition();
    const Vector3 offset = c->SetTargetPosition(position + (m_Target - position) * t);
    const Vector3 now = c->TargetPosition();
    // An axis is finished when it has arrived or when the limits pushed it back; without the
    // second case a point outside the box would keep Moving set forever.
    bool done = true;
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(offset[i]) > 0.001f || std::fabs(now[i] - m_Target[i]) <= 0.001f)) done = false;
    if (done) Moving = false;
}

}  // namespace CV
