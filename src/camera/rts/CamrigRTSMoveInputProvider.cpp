/*
 * Converts pointer input into a per-frame movement on the ground plane. Evaluate must run before
 * the axes read their values: it clears the old delta, works out the pointer state, asks the
 * movable provider for consent and then either pans or scrolls at the edges. Panning keeps the
 * world point grabbed at the press under the pointer. Clamp is separate and is applied by the
 * camera to the finished look point.
 */
#include "camera/rts/CamrigRTSMoveInputProvider.h"

#include "camera/rts/CamrigRTSFreeLook.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"

namespace Camrig::RTS {

using engine::Input;
using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using Util = CamrigRTSFrameStateUtility;

void CamrigRTSMoveInputProvider::SetVirtualCamera(CamrigRTSFreeLook* camera) {
    m_VirtualCamera = camera;
    m_OverrideProvider = camera ? dynamic_cast<IMoveInputAxisProvider*>(camera->GetInputAxisProvider()) : nullptr;
    // The first live movable provider on the camera's object is used and later ones are ignored.
    // One added afterwards is noticed when this runs again.
    m_MovableProvider.Reset();
    if (camera)
        for (engine::Component* c : camera->gameObject()->components())
            if (dynamic_cast<ICamrigRTSMovableProvider*>(c) && !c->IsDestroying()) {
                m_MovableProvider = c;
                break;
            }
    UpdatePlane();
    UpdateBoundsVectors();
}

ICamrigRTSMovableProvider* CamrigRTSMoveInputProvider::movableProvider() const {
    return dynamic_cast<ICamrigRTSMovableProvider*>(m_MovableProvider.Get());
}

void CamrigRTSMoveInputProvider::UpdatePlane() {
    m_Plane = engine::Plane(m_Normal, m_Position);
    // A polygon point (a, b) lies at local (a, b, 0): y turns to z, then up turns to the normal.
    const Quaternion rotation = Quaternion::FromToRotation(Vector3::up, m_Normal) * Quaternion::FromToRotation(Vector3::up, Vector3::forward);
    // With the normal up and the position at (5, 0, 5), polygon point (2, 3) lands at (7, 0, 8).
    m_LocalToWorldMatrix = engine::Matrix4x4::TRS(m_Position, rotation, Vector3::one);
    m_WorldToLocalMatrix = m_LocalToWorldMatrix.inverse();
}

void CamrigRTSMoveInputProvider::UpdateBoundsVectors() {
    m_CachedVectors.clear();
    const std::size_t n = m_BoundsPoints.size();
    // Fewer than three points enclose no area; the empty list makes Clamp return its input.
    if (n < 3) return;
    for (std::size_t i = 0; i < n; ++i) {
        // Edge i runs from point i to the next, and the last one closes the polygon. Clamp relies
        // on this shared index.
        const Vector2 e = m_BoundsPoints[(i + 1) % n] - m_BoundsPoints[i];
        m_CachedVectors.emplace_back(e.x, e.y, 0.0f);
    }
}

float CamrigRTSMoveInputProvider::GetAxisValue(int axis) {
    return axis >= 0 && axis <= 2 ? m_MoveDelta[axis] : 0.0f;
}

Vector3 CamrigRTSMoveInputProvider::GetWorldPosition(const Vector2& screenPosition) {
    engine::rig::CameraBrain* brain = engine::rig::CameraBrain::FindPotentialTargetBrain(m_VirtualCamera.Get());
    engine::render::Camera* camera = brain ? brain->OutputCamera() : nullptr;
    if (!camera) return Vector3::zero;
    return GetWorldPosition(camera->ScreenPointToRay(screenPosition));
}

Vector3 CamrigRTSMoveInputProvider::GetWorldPosition(const engine::Ray& ray) {
    float enter = 0;
    // A ray that misses the plane keeps the last good distance.
    if (m_Plane.Raycast(ray, enter)) m_LastDistance = enter;
    return ray.GetPoint(m_LastDistance);
}

// Expects a convex polygon listed clockwise, with the first coordinate to the right and the second
// up. Take the square (0,0), (0,10), (10,10), (10,0) and local point (-2, 4): the first edge gives
// -2 * 10 - 4 * 0 = -20, so the point is outside; t = 40 / 100 = 0.4 and the result is (0, 4) on
// the plane. A point inside is returned unchanged, height included.
Vector3 CamrigRTSMoveInputProvider::Clamp(const Vector3& position) const {
    if (m_CachedVectors.size() < 3) return position;
    const Vector3 local = m_WorldToLocalMatrix.MultiplyPoint3x4(position);
    const float lx = local.x, ly = local.y;
    for (std::size_t i = 0; i < m_CachedVectors.size(); ++i) {
        const Vector2 p = m_BoundsPoints[i];
        const Vector3& e = m_CachedVectors[i];
        if ((lx - p.x) * e.y - (ly - p.y) * e.x > 0) continue;
        const float len2 = e.x * e.x + e.y * e.y;
        // An edge of almost no length would divide by about zero, so its start point is used.
        const float t = len2 < 0.0001f ? 0.0f : Mathf::Clamp01(((lx - p.x) * e.x + (ly - p.y) * e.y) / len2);
        return m_LocalToWorldMatrix.MultiplyPoint3x4(Vector3(p.x + t * e.x, p.y + t * e.y, 0));
    }
    return position;
}

void CamrigRTSMoveInputProvider::EdgeScroll(const Vector2& position) {
    CamrigRTSFreeLook* camera = m_VirtualCamera.Get();
    const float width = static_cast<float>(engine::Screen::width()), height = static_cast<float>(engine::Screen::height());
    if (!camera || width <= 0 || height <= 0) return;
    const float u = Mathf::Clamp01(position.x / width), w = Mathf::Clamp01(position.y / height);
    const float top = m_ScrollOffset.x, right = m_ScrollOffset.y, bottom = m_ScrollOffset.z, left = m_ScrollOffset.w;
    // Zero in the middle of the screen, growing towards the border. At x = 950 of 1000 with a
    // right band of 0.1, h = 0.95 + 0.1 - 1 = 0.05; at x = 20 with the same left band, h = -0.08.
    const float h = u < left ? u - left : (u > 1 - right ? u + right - 1 : 0.0f);
    const float v = w < bottom ? w - bottom : (w > 1 - top ? w + top - 1 : 0.0f);
    Vector3 d = camera->transform()->rotation() * Vector3(h, v, 0) * m_ScrollMultiplier;
    // Removes the part along the normal so that scrolling stays parallel to the plane.
    if (m_Normal.sqrMagnitude() > 0) d = d - Vector3::Project(d, m_Normal);
    // Negated to match a pan, whose delta the camera subtracts from the look point.
    m_MoveDelta = -d;
}

bool CamrigRTSMoveInputProvider::Evaluate() {
    m_MoveDelta = Vector3::zero;
    CamrigRTSFreeLook* camera = m_VirtualCamera.Get();
    ICamrigRTSMovableProvider* movable = movableProvider();
    // A blocking glide drops the pan in progress and reports no interaction, so the camera does
    // not cancel the glide.
    if (camera && camera->m_RecenteringBlock && camera->Recentering()) {
        m_CurrentInput = CamrigInputType::None;
        if (movable) movable->SetClicked(false);
        return false;
    }
    Vector2 position;
    FramePressState state = Util::NotChanged;
    const int touchCount = Input::touchCount();
    if (m_CurrentInput != CamrigInputType::New) {
        if (touchCount == 0) state = Util::GetMouseFrameState(0, position);
        else state = Util::GetTouchFrameState(m_FingerId, position, nullptr);
        if (touchCount >= 2) {
            // The second finger ends the pan: the body takes two fingers.
            state = m_CurrentInput == CamrigInputType::Legacy ? Util::Released : Util::NotChanged;
        } else if (touchCount == 1 && state == Util::NotChanged && m_LastTouchCount >= 2 && m_CurrentInput != CamrigInputType::Legacy) {
            state = Util::Pressed;  // the remaining finger grabs anew
        }
        if (Util::Has(state, Util::Pressed)) m_CurrentInput = CamrigInputType::Legacy;
        m_LastTouchCount = touchCount;
    }
    bool vetoed = false;
    // Asked on frames without a press or release too. A veto ends the pan, and it takes a new
    // press to start another.
    if (movable && !movable->IsMovable(state, position)) {
        m_CurrentInput = CamrigInputType::None;
        vetoed = true;
    }
    if (!vetoed && m_CurrentInput == CamrigInputType::Legacy) {
        // The delta is measured from the point grabbed at the press, not from the last frame. Grab
        // x = 4 and drag to where x = 6 was: the delta is 2, the look point moves by -2, and x = 4
        // is under the pointer again.
        if (Util::Has(state, Util::Pressed)) m_WorldPosition = GetWorldPosition(position);
        else if ((position - m_CachedPosition).sqrMagnitude() > 1e-8f) m_MoveDelta = GetWorldPosition(position) - m_WorldPosition;
        m_CachedPosition = position;
        if (Util::Has(state, Util::Released)) m_CurrentInput = CamrigInputType::None;
    } else if (m_CurrentInput != CamrigInputType::Legacy && m_Scrolling) {
        EdgeScroll(position);
    }
    // Two fingers or a held left button count as interaction even with no pan, so they too end a
    // glide and a weak follow.
    if (touchCount >= 2 || m_CurrentInput == CamrigInputType::Legacy) return true;
    return Input::GetMouseButton(0);
}

}  // namespace Camrig::RTS
