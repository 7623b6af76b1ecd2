/*
 * The public fields are the configuration, and the private ones hold what lasts between events and
 * frames: adjusted limits, velocities and the last pointer positions. Gesture handlers set
 * Dragging and Pinching, which LateUpdate and VirtualCameraMoveController read to decide whether
 * motion of their own may go on. Both classes work in LateUpdate, and the move controller changes
 * the target only through the camera controller, so the limits and events apply to it too.
 */
#pragma once
// Drives an orthographic virtual camera from scroll, drag and pinch events: it moves the
// transform the camera follows and changes the lens size, keeps the view inside a limit
// box, zooms about the pointer, coasts after a drag and springs the zoom back into a soft
// range. VirtualCameraMoveController glides that target to a point the scripts give.
#include "camera/input/PinchEvents.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/rig/CameraState.h"
#include "engine/ui/EventInterfaces.h"

namespace engine::rig {
// A forward declaration is enough, as this header only names the type in a pointer and a
// reference.
class VirtualCamera;
}

namespace CV {

using TargetMovedEvent = engine::Event<engine::Vector3>;
using ViewportChangedEvent = engine::Event<engine::Bounds>;

class VirtualCameraController : public engine::Behaviour,
                                public engine::ui::IScrollHandler,
                                public engine::ui::IInitializePotentialDragHandler,
                                public engine::ui::IBeginDragHandler,
                                public engine::ui::IDragHandler,
                                public engine::ui::IEndDragHandler,
                                public IInitializePotentialPinchHandler,
                                public IBeginPinchHandler,
                                public IPinchHandler,
                                public IEndPinchHandler {
public:
    ENGINE_TYPE_NAME("CV.VirtualCameraController")
    VirtualCameraController();
    ~VirtualCameraController() override;

    // The transform that gets moved. Without it, scrolling, panning and LateUpdate do nothing.
    engine::ObjRef<engine::Transform> m_Target;
    float m_ScrollSensitivity = 1;
    // Fraction of the coasting speed left after one second; smaller values stop sooner.
    float m_DecelerationRate = 0.135f;
    // Smoothing time, in seconds, of the spring that returns the size to the soft range.
    float m_Elasticity = 0.1f;
    // Measured along the camera's axes, not the world's, and only in x and y; depth is not
    // limited.
    engine::Bounds m_LimitBounds;
    // Configured sizes, in half view heights. Changing them has no effect until
    // RecalculateOrthoSizeLimit derives the adjusted ones.
    float m_MinimumOrthoSize = 1;
    float m_MaximumOrthoSize = 5000;
    float m_SoftOrthoSize = 1;
    // Raised on each SetTargetPosition that has a target and a camera, even if the position stays
    // the same. TargetBounds still holds the previous view at that moment.
    TargetMovedEvent m_OnTargetMoved;
    // Needs a FramingTransposer on the camera; without one neither this event nor TargetBounds is
    // updated.
    ViewportChangedEvent m_OnViewportChanged;

    bool Dragging = false;
    bool Pinching = false;

    float AdjustMinimumOrthoSize() const { return m_AdjustMinimumOrthoSize; }
    float AdjustMaximumOrthoSize() const { return m_AdjustMaximumOrthoSize; }
    float AdjustSoftOrthoSize() const { return m_AdjustSoftOrthoSize; }
    // The soft limits lie inside the hard ones by the soft margin: adjusted sizes 1 to 4 with a
    // margin of 1 give 2 and 3.
    float SoftMinimumOrthoSize() const { return m_AdjustMinimumOrthoSize + m_AdjustSoftOrthoSize; }
    float SoftMaximumOrthoSize() const { return m_AdjustMaximumOrthoSize - m_AdjustSoftOrthoSize; }
    engine::rig::VirtualCamera* VirtualCamera();
    engine::rig::LensSettings* Lens();
    engine::Vector3 TargetPosition() const;
    const engine::Bounds& TargetBounds() const { return m_TargetBounds; }
    const engine::Vector3& Velocity() const { return m_Velocity; }
    const engine::Vector2& ScreenPosition() const { return m_ScreenPosition; }
    // The controller, the brain that would drive its camera and that brain's camera all live.
    static bool Usable(VirtualCameraController* c);

    void SetOrthographicSize(float size);
    engine::Vector3 SetTargetPosition(const engine::Vector3& position);
    void SetTargetDelta(const engine::Vector3& delta);
    void RecalculateOrthoSizeLimit(float ratio);
    float CalculateOrthoSizeOffset();
    // Not a pure query: it can shrink the lens size, so calling it just to test a position may
    // change the view.
    engine::Vector3 CalculateOffset(const engine::Vector3& position);
    void OnScreenChanged(float ratio);

    void OnScroll(engine::ui::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::ui::PointerEventData& e) override;
    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void OnInitializePotentialPinch(TouchEventData&) override {}
    void OnBeginPinch(PinchEventData& e) override;
    void OnPinch(PinchEventData& e) override;
    void OnEndPinch(PinchEventData& e) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    static float Aspect();
    void PanByScreen(const engine::Vector2& d);

    engine::ObjRef<engine::rig::VirtualCamera> m_VirtualCamera;
    float m_AdjustMinimumOrthoSize = 1, m_AdjustMaximumOrthoSize = 5000, m_AdjustSoftOrthoSize = 1;
    // Target position at the end of the last LateUpdate, from which the drag velocity is measured.
    engine::Vector3 m_PrevPosition;
    engine::Vector3 m_Velocity;
    // Owned by SmoothDamp between frames; it has to persist for the spring to move smoothly.
    float m_OrthoVelocity = 0;
    // Serves both as the last drag position and as the point the zoom holds still, including while
    // the spring runs.
    engine::Vector2 m_ScreenPosition;
    engine::Vector2 m_PinchPosition;
    engine::Bounds m_TargetBounds;
    // Kept as a member so that OnEnable and OnDisable register and remove the same delegate.
    engine::Delegate<void(float)> m_ScreenHandler;
};

class VirtualCameraMoveController : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.VirtualCameraMoveController")
    float Speed() const { return m_Speed; }
    // The floor keeps the speed positive, since zero or less would leave the glide standing still
    // with Moving set. NaN fails the comparison and also becomes 0.001.
    void set_Speed(float v) { m_Speed = v > 0.001f ? v : 0.001f; }
    VirtualCameraController* CameraController();
    // Replaces a glide in progress. The point may lie outside the limits; the glide then ends
    // where the box stops it.
    void MoveTo(const engine::Vector3& position) {
        m_Target = position;
        Moving = true;
    }
    const engine::Vector3& Target() const { return m_Target; }
    // Cleared on arrival, when blocked or by a gesture; clearing it from outside stops the glide
    // where it is.
    bool Moving = false;

protected:
    void LateUpdate() override;

private:
    float m_Speed = 3;
    engine::ObjRef<VirtualCameraController> m_CameraController;
    engine::Vector3 m_Target;
};

}  // namespace CV
