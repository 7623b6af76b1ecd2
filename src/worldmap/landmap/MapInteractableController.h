/*
 * Keeps the gesture flags, last pointer readings, glide velocity and zoom memory in one component,
 * so the event handlers and LateUpdate work on the same state. The handlers set the flags,
 * LateUpdate reads them and turns the last drag step into a glide, and callers can move the camera
 * through the same public methods that the gestures end in. Init must run before gestures count,
 * as drags, pinches and clicks are dropped until InitCompleted is set.
 */
#pragma once
// Touch and mouse on the world map: drag pans the virtual camera (and glides on release),
// pinch and wheel zoom along its view ray, a tap becomes a point on the map plane. The
// camera's look point stays inside the camera bounds.
#include <array>
#include <memory>
#include <vector>

#include "camera/input/PinchEvents.h"
#include "engine/anim/Tween.h"
#include "engine/core/Behaviour.h"
#include "engine/core/PersistentEvent.h"
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Plane.h"
#include "engine/core/math/Ray.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/rig/VirtualCameraBase.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventInterfaces.h"

namespace CV::LandMap {

using MapClickEvent = engine::PersistentEvent<engine::Vector3>;
using MapScaleEndEvent = engine::PersistentEvent<>;

class MapInteractableController : public engine::Behaviour,
                                  public engine::ui::IScrollHandler,
                                  public engine::ui::IInitializePotentialDragHandler,
                                  public engine::ui::IBeginDragHandler,
                                  public engine::ui::IDragHandler,
                                  public engine::ui::IEndDragHandler,
                                  public engine::ui::IPointerClickHandler,
                                  public IInitializePotentialPinchHandler,
                                  public IBeginPinchHandler,
                                  public IPinchHandler,
                                  public IEndPinchHandler {
public:
    ENGINE_TYPE_NAME("CV.LandMap.MapInteractableController")

    void OnInitializePotentialDrag(engine::ui::PointerEventData& eventData) override;
    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;
    void OnScroll(engine::ui::PointerEventData& eventData) override;
    // Nothing to prepare: the base distance is taken in OnBeginPinch, when both touches are at
    // hand.
    void OnInitializePotentialPinch(TouchEventData&) override {}
    void OnBeginPinch(PinchEventData& eventData) override;
    void OnPinch(PinchEventData& eventData) override;
    void OnEndPinch(PinchEventData&) override { EndPinch(); }
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    void LateUpdate() override;

    void Init(const engine::Vector3& position, const engine::Vector3& normal, const engine::Bounds& bounds);
    void InitViewportConcers(std::vector<engine::Vector3>& corners);
    void SetMapPosition(const engine::Vector3& mapPosition);
    void TweenPosition(const engine::Vector3& mapPosition, float duration);
    engine::Vector3 MapPosition2ScreenPoint(const engine::Vector3& world);
    void SetZoomMax();
    void SetZoomDefault();
    void RestZoom();
    // Can leave the zoom outside m_CameraZoomRange; the next clamped call, Zoom included, pulls it
    // back in.
    void SetCameraZoomNoClamp(float zoom) { SetCameraZoomInternal(zoom); }
    void SetCameraZoom(float distance, bool setFOV = false);
    float GetCurrentCameraZoom();
    engine::Ray GetCameraForwardRay() const;
    void Zoom(float delta);
    engine::Vector3 SetCameraZoomInternal(float zoom);
    engine::Vector3 CheckCameraPosition(const engine::Vector3& position);
    void Move(const engine::Vector3& position);
    void SetPosition(const engine::Vector3& position);
    void SetCameraMoveDelta(const engine::Vector3& delta);
    bool IsValidClickPoint(const engine::Vector3& position) const;
    bool IsValidDrag(const engine::ui::PointerEventData* eventData) const;

    engine::render::Camera* SceneCamera();
    // Replaces the main-camera lookup; after a null, SceneCamera looks it up again on its next
    // use.
    void SetSceneCamera(engine::render::Camera* camera) { m_SceneCamera = camera; }
    void SetVirtualCamera(engine::rig::VirtualCameraBase* camera) { m_CamrigVirtualCamera = camera; }
    // The transform that moves: the virtual camera's, else this object's.
    engine::Transform* CameraTransform() const;
    MapClickEvent& OnMapClickEvent() { return m_OnMapClickEvent; }
    MapScaleEndEvent& OnMapScaleEndEvent() { return m_OnMapScaleEndEvent; }
    engine::Vector2& CameraZoomRange() { return m_CameraZoomRange; }
    // The last value measured or set, without a new ray cast; GetCurrentCameraZoom measures
    // afresh.
    float CurrentCameraZoom() const { return m_CurrentCameraZoom; }
    // The zoom last asked for through Zoom, before clamping, so it may lie outside the range.
    float ScaleDistance() const { return m_scaleDistance; }
    const engine::Vector3& Velocity() const { return m_Velocity; }

    // Set by a left-button drag after Init, cleared by OnEndDrag or by LateUpdate once button 0 is
    // up.
    bool Dragging = false;
    bool Pinching = false;
    // True when the camera position changed between the last two LateUpdate calls, whether by
    // drag, glide, zoom or tween.
    bool Moving = false;
    bool InitCompleted = false;
    // Zoom is the distance to this plane along the camera's forward ray, not the camera's height.
    engine::Plane m_MapPlane;
    float m_ScrollSensitivity = 1.0f;
    float m_DragSensitivity = 30.0f;
    // Zoom change per unit of finger travel: at 0.25, fingers 40 further apart bring the camera 10
    // closer.
    float m_PinchSensityvity = 0.25f;
    // Share of the glide velocity left after one second; a value nearer 1 glides longer.
    float m_AttenuateSensityvity = 0.135f;
    engine::Vector2 m_CameraZoomRange;
    float m_DefaultCameraZoom = 26.0f;
    engine::Vector2 m_CameraFOV;
    // Camera position at the end of the last LateUpdate, the base for both m_Velocity and Moving.
    engine::Vector3 m_PrePosition;
    // Displacement per frame, not per second: the last frame's step while dragging, the decaying
    // glide step afterwards.
    engine::Vector3 m_Velocity;
    // Last pointer position of a drag; the pinch handlers don't use it.
    engine::Vector2 m_PinchPosition;
    // Finger distance at the last pinch event, so each OnPinch applies only the change since then.
    float m_PinchDistance = 0.0f;
    // The zoom RestZoom returns to. SetZoomMax stores the zoom in force, while Init and
    // SetZoomDefault store the default.
    float m_PreCameraZoom = 0.0f;
    bool m_IsPositionMove = false;
    // Frame in which the last pinch ended; a click in that same frame is dropped, since it comes
    // from the fingers lifting.
    std::int64_t m_EndPinchCount = 0;
    // Holds the lowest float until a zoom is measured or set; later it stands in when the forward
    // ray misses the plane.
    float m_CurrentCameraZoom = -3.4028235e38f;
    float m_scaleDistance = -3.4028235e38f;
    // Limits the point looked at, not the camera itself, and only in x and z. Clicks outside it
    // are dropped as well.
    engine::Bounds m_LimitBounds;
    MapClickEvent m_OnMapClickEvent;
    MapScaleEndEvent m_OnMapScaleEndEvent;
    // Goes round the viewport's edge from (0, 0); InitViewportConcers returns its plane points in
    // this same order.
    std::array<engine::Vector3, 4> m_ViewportConcers = {engine::Vector3(0, 0, 0), engine::Vector3(0, 1, 0), engine::Vector3(1, 1, 0),
                                                        engine::Vector3(1, 0, 0)};

private:
    // The forward ray's distance to the map plane; false when it misses.
    bool MeasureZoom(float& zoom) const;
    float ClampZoom(float zoom) const;
    void EndPinch();

    engine::ObjRef<engine::rig::VirtualCameraBase> m_CamrigVirtualCamera;
    engine::ObjRef<engine::render::Camera> m_SceneCamera;
    // The last TweenPosition move, kept so that the next call can stop it before starting another.
    std::shared_ptr<engine::anim::Tween> m_Tween;
};

}  // namespace CV::LandMap
