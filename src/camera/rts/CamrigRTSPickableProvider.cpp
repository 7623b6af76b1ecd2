/*
 * Two providers that the pan input asks each frame whether the look point may move. One tracks a
 * press on a pickable object and blocks panning while the press rests on the picked one; the other
 * blocks presses that begin on draggable UI or while its movable flag is off. Both also switch
 * edge scrolling on when they refuse a pan and off when they allow it.
 */
#include "camera/rts/CamrigRTSPickableProvider.h"

#include "camera/CameraController2.h"
#include "camera/rts/CamrigRTSFreeLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"

namespace Camrig::RTS {

using Util = CamrigRTSFrameStateUtility;

CamrigRTSFreeLook* CamrigRTSPickableProvider::Vcam() {
    if (!m_Vcam) m_Vcam = GetComponent<CamrigRTSFreeLook>();
    return m_Vcam.Get();
}

void CamrigRTSPickableProvider::set_isClickDown(bool value) {
    m_IsClickDown = value;
    // Letting go without a drag picks what was under the press (nothing when it was empty).
    if (!value && !m_Dragging) current = m_ClickTarget;
}

CamrigRTSPickable* CamrigRTSPickableProvider::PickTarget(const engine::Vector2& position) {
    engine::rig::CameraBrain* brain = engine::rig::CameraBrain::FindPotentialTargetBrain(Vcam());
    engine::render::Camera* camera = brain ? brain->OutputCamera() : nullptr;
    if (!camera) return nullptr;
    engine::RaycastHit hit;
    // The ray tests all layers, so something else in front of a pickable hides it.
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(position), hit, engine::Physics::kInfinity, engine::Physics::AllLayers))
        return nullptr;
    engine::Collider* collider = hit.collider.Get();
    return collider ? collider->GetComponent<CamrigRTSPickable>() : nullptr;
}

bool CamrigRTSPickableProvider::IsMovable(FramePressState state, engine::Vector2 position) {
    if (Util::Has(state, Util::Pressed)) {
        m_IsClickDown = true;
        m_ClickTime = engine::Time::unscaledTime();
        m_ClickTarget = PickTarget(position);
    } else if (Util::Has(state, Util::Released)) {
        // Must run before the two resets below, because it reads the click target and the drag
        // flag to decide on a pick.
        set_isClickDown(false);
        m_ClickTarget.Reset();
        m_Dragging = false;
    } else if (m_IsClickDown && !m_Dragging) {
        // The cached position is renewed each frame, so this compares with the previous frame. The
        // limit of 0.1 is squared, about 0.32 pixels.
        if (IsMoved(position)) m_Dragging = true;
        else if (!current && engine::Time::unscaledTime() - m_ClickTime > m_HoldTime) current = m_ClickTarget;
    }
    m_CachedPosition = position;
    // Panning stops if the press began on the object that is already picked. After the release the
    // click target is empty, so panning is allowed again.
    const bool result = !current || m_ClickTarget.Get() != current.Get();
    if (CamrigRTSFreeLook* vcam = Vcam()) vcam->InputProvider().m_Scrolling = !result;
    return result;
}

CamrigRTSFreeLook* CamrigRTSForceMovableProvider::vcam() {
    if (!m_Vcam) m_Vcam = GetComponent<CamrigRTSFreeLook>();
    return m_Vcam.Get();
}

bool CamrigRTSForceMovableProvider::dragging() const { return m_Dragging || engine::Input::touchCount() > 1; }

bool CamrigRTSForceMovableProvider::IsMovable(FramePressState state, engine::Vector2 position) {
    if (Util::Has(state, Util::Pressed)) {
        m_Dragging = false;
        // Refusing this one frame is enough: the pan starts on a press, and later frames bring
        // none.
        if (CV::CameraController2::IsPointerOverUIDraggable(true)) return false;
        m_Clicked = true;
        m_CachedPosition = position;
    }
    if (Util::Has(state, Util::Released)) {
        m_Clicked = false;
        m_Dragging = false;
    } else if (m_Clicked && !m_Dragging && engine::Input::touchCount() <= 1 && IsMoved(position)) {
        // Here the cached position is the press point, so slow movement adds up until it counts as
        // a drag.
        m_Dragging = true;
    }
    if (CamrigRTSFreeLook* camera = vcam()) camera->InputProvider().m_Scrolling = !movable;
    return movable;
}

bool CamrigRTSForceMovableProvider::IsRollable(FramePressState /*state*/) { return !CV::CameraController2::IsPointerOverUIDraggable(true); }

}  // namespace Camrig::RTS
