/*
 * Turns pointer and pinch events into camera movement over a plane, along two separate routes.
 * Panning runs from OnDrag through SetCameraMoveDelta, Move and SetPosition, where
 * CheckCameraPosition clamps the point looked at and the height is kept. Zooming runs through Zoom
 * and SetCameraZoomInternal along the view ray, which changes the height but leaves that point
 * where it is. LateUpdate closes gestures whose button is up and carries on the glide from the
 * last drag step. Init has to come first, since it supplies the plane and the bounds.
 */
#include "worldmap/landmap/MapInteractableController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Tweens.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

namespace CV::LandMap {

namespace {

using engine::Vector3;

constexpr float kDeg2Rad = 0.017453292f;

}  // namespace

engine::Transform* MapInteractableController::CameraTransform() const {
    if (auto* camera = m_CamrigVirtualCamera.Get()) return camera->transform();
    return transform();
}

// Looks up the main camera on first use and keeps it, unless SetSceneCamera gave one.
engine::render::Camera* MapInteractableController::SceneCamera() {
    if (!m_SceneCamera) m_SceneCamera = engine::render::Camera::main();
    return m_SceneCamera.Get();
}

bool MapInteractableController::IsValidDrag(const engine::ui::PointerEventData* e) const {
    return e && InitCompleted && e->button == engine::ui::PointerEventData::InputButton::Left;
}

void MapInteractableController::OnInitializePotentialDrag(engine::ui::PointerEventData& e) {
    // A press stops a running glide, even if no drag follows.
    if (IsValidDrag(&e)) m_Velocity = Vector3(0, 0, 0);
}

void MapInteractableController::OnBeginDrag(engine::ui::PointerEventData& e) {
    if (!IsValidDrag(&e)) return;
    Dragging = true;
    m_PinchPosition = e.position;
}

void MapInteractableController::OnDrag(engine::ui::PointerEventData& e) {
    // Only OnBeginDrag checks the button and Init; the later drag events rely on the flag it sets.
    if (!Dragging) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const float dx = e.position.x - m_PinchPosition.x, dy = e.position.y - m_PinchPosition.y;
    m_PinchPosition = e.position;
    const float s = m_DragSensitivity;
    const float aspect = h > 0.0f ? w / h : 1.0f;
    // Negative, so the camera moves against the pointer and the map appears to follow it.
    SetCameraMoveDelta(Vector3(-aspect * dx * s, 0.0f, -dy * s));
}

void MapInteractableController::OnEndDrag(engine::ui::PointerEventData&) { Dragging = false; }

void MapInteractableController::OnScroll(engine::ui::PointerEventData& e) {
    // A positive wheel step gives a negative delta, which brings the camera closer.
    Zoom(-e.scrollDelta.y * m_ScrollSensitivity);
    m_OnMapScaleEndEvent.Invoke();
}

void MapInteractableController::OnBeginPinch(PinchEventData& e) {
    if (!InitCompleted || !e.pinchStart || !e.pinchEnd) return;
    Pinching = true;
    m_PinchDistance = engine::Vector2::Distance(e.pinchStart->position, e.pinchEnd->position);
}

void MapInteractableController::OnPinch(PinchEventData& e) {
    if (!Pinching || !e.pinchStart || !e.pinchEnd) return;
    const float d = engine::Vector2::Distance(e.pinchStart->position, e.pinchEnd->position);
    // Fingers moving apart make d larger and the delta negative, which zooms in.
    Zoom((m_PinchDistance - d) * m_PinchSensityvity);
    m_PinchDistance = d;
}

void MapInteractableController::EndPinch() {
    // OnEndPinch and LateUpdate can both get here for one pinch; the flag lets the end event fire
    // once.
    if (!Pinching) return;
    Pinching = false;
    m_EndPinchCount = engine::Time::frameCount();
    m_OnMapScaleEndEvent.Invoke();
}

// Finds the ground point under the pointer by working out the view depth of its screen row, and
// reports it if it lies within the bounds. The maths takes the ground as the horizontal plane at
// height 0 and the camera as pitched without roll.
void MapInteractableController::OnPointerClick(engine::ui::PointerEventData& e) {
    if (!InitCompleted || Dragging || Pinching || m_EndPinchCount == engine::Time::frameCount()) return;
    engine::render::Camera* camera = SceneCamera();
    if (!camera) return;
    engine::Transform* t = CameraTransform();
    const float h = t->position().y;
    const float theta = t->eulerAngles().x;
    const float screenH = static_cast<float>(engine::Screen::height());
    if (screenH <= 0.0f) return;
    // Angle between the view axis and straight down: a pitch of 60 gives 30.
    const float axis = (90.0f - theta) * kDeg2Rad;
    const float distance = h / std::cos(axis);
    const float half = screenH / 2.0f;
    const float tRow = std::fabs((e.position.y - half) / half);
    // Angle of the pointer's row off the view axis; tRow runs from 0 at mid-screen to 1 at the top
    // or bottom edge.
    const float alpha = std::atan(tRow * (distance * std::tan(camera->fieldOfView() * 0.5f * kDeg2Rad)) / distance);
    const float beta = (e.position.y > half ? alpha : -alpha) + axis;
    // h / cos(beta) is the length of the row's ray to the ground, and cos(alpha) projects it onto
    // the view axis, because ScreenToWorldPoint takes a depth. For h 10, pitch 60, a field of view
    // of 60 and the top row, alpha is 30 and beta 60, which gives about 17.3.
    const float depth = std::cos(alpha) * (h / std::cos(beta));
    // A view along the horizon gives no point on the plane.
    if (!std::isfinite(depth)) return;
    const Vector3 p = camera->ScreenToWorldPoint(Vector3(e.position.x, e.position.y, depth));
    if (IsValidClickPoint(p)) m_OnMapClickEvent.Invoke(p);
}

void MapInteractableController::LateUpdate() {
    if (!InitCompleted) return;
    engine::Transform* t = CameraTransform();
    // Catches a release that no end event has reported; a flag left set would keep blocking
    // clicks.
    if ((Dragging || Pinching) && !engine::Input::GetMouseButton(0)) {
        Dragging = false;
        EndPinch();
    }
    if (Dragging) {
        m_Velocity = t->position() - m_PrePosition;
    } else if (m_Velocity.sqrMagnitude() >= 1e-10f) {
        // Raising to deltaTime makes the decay independent of the frame rate: at 0.135 and 60
        // frames a second, each frame keeps about 97 percent.
        const Vector3 damped = m_Velocity * std::pow(m_AttenuateSensityvity, engine::Time::deltaTime());
        // A step shorter than 0.1 units ends the glide, after one last move below.
        m_Velocity = damped.sqrMagnitude() < 0.01f ? Vector3(0, 0, 0) : damped;
        Move(t->position() + damped);
    }
    // Must come before m_PrePosition is updated, or the difference would be zero.
    Moving = (t->position() - m_PrePosition).sqrMagnitude() >= 1e-10f;
    m_PrePosition = t->position();
}

void MapInteractableController::Init(const Vector3& position, const Vector3& normal, const engine::Bounds& bounds) {
    // The plane is set before the zoom, which is measured against it. InitCompleted goes last, as
    // it lets the gestures in.
    m_MapPlane = engine::Plane(normal, position);
    m_LimitBounds = bounds;
    m_PreCameraZoom = m_DefaultCameraZoom;
    SetCameraZoomInternal(ClampZoom(m_DefaultCameraZoom));
    InitCompleted = true;
}

void MapInteractableController::InitViewportConcers(std::vector<Vector3>& corners) {
    engine::render::Camera* camera = SceneCamera();
    // Without a camera, corners keeps its old content.
    if (!camera) return;
    corners.clear();
    for (const Vector3& v : m_ViewportConcers) {
        const engine::Ray ray = camera->ViewportPointToRay(v);
        float enter = 0.0f;
        m_MapPlane.Raycast(ray, enter);
        corners.push_back(ray.GetPoint(enter));
    }
}

void MapInteractableController::SetMapPosition(const Vector3& mapPosition) {
    engine::Transform* t = CameraTransform();
    const float z = GetCurrentCameraZoom();
    const Vector3 f = t->forward();
    // Steps back from the wanted look point along the view: with zoom 20 and forward (0, -0.8,
    // 0.6), a target z of 10 puts the camera at z -2.
    SetPosition(Vector3(mapPosition.x - z * f.x, t->position().y, mapPosition.z - z * f.z));
}

void MapInteractableController::TweenPosition(const Vector3& mapPosition, float duration) {
    engine::Transform* t = CameraTransform();
    const float z = GetCurrentCameraZoom();
    // Clamped once up front, since the tween moves the transform without going through
    // SetPosition.
    const Vector3 target = CheckCameraPosition(mapPosition - t->forward() * z);
    // Two live tweens would pull the same transform towards different targets.
    if (m_Tween) m_Tween->Kill();
    m_Tween = engine::anim::Tweens::MoveTo(t, Vector3(target.x, t->position().y, target.z), duration);
}

Vector3 MapInteractableController::MapPosition2ScreenPoint(const Vector3& world) {
    engine::render::Camera* camera = SceneCamera();
    return camera ? camera->WorldToScreenPoint(world) : world;
}

float MapInteractableController::ClampZoom(float zoom) const {
    // std::clamp needs its low bound first, so the range is sorted here and may be given in either
    // order.
    return std::clamp(zoom, std::min(m_CameraZoomRange.x, m_CameraZoomRange.y), std::max(m_CameraZoomRange.x, m_CameraZoomRange.y));
}

void MapInteractableController::SetZoomMax() {
    // Saved for RestZoom. A second call in a row saves the maximum itself, and RestZoom then stays
    // there.
    m_PreCameraZoom = GetCurrentCameraZoom();
    SetCameraZoomInternal(std::max(m_CameraZoomRange.x, m_CameraZoomRange.y));
}

void MapInteractableController::SetZoomDefault() {
    m_PreCameraZoom = m_DefaultCameraZoom;
    SetCameraZoomInternal(ClampZoom(m_DefaultCameraZoom));
}

void MapInteractableController::RestZoom() { SetCameraZoomInternal(ClampZoom(m_PreCameraZoom)); }

void MapInteractableController::SetCameraZoom(float distance, bool) { SetCameraZoomInternal(ClampZoom(distance)); }

engine::Ray MapInteractableController::GetCameraForwardRay() const {
    engine::Transform* t = CameraTransform();
    return engine::Ray(t->position(), t->forward());
}

bool MapInteractableController::MeasureZoom(float& zoom) const {
    float enter = 0.0f;
    if (!m_MapPlane.Raycast(GetCameraForwardRay(), enter) || !std::isfinite(enter)) return false;
    zoom = enter;
    return true;
}

float MapInteractableController::GetCurrentCameraZoom() {
    float zoom = 0.0f;
    if (MeasureZoom(zoom)) m_CurrentCameraZoom = zoom;
    return m_CurrentCameraZoom;
}

Vector3 MapInteractableController::SetCameraZoomInternal(float zoom) {
    engine::Transform* t = CameraTransform();
    float current = 0.0f;
    // A camera that does not look at the plane has no zoom to change.
    if (!MeasureZoom(current)) return t->position();
    // Forward when the current distance is the larger one: going from 30 to a zoom of 26 moves 4
    // units along the view.
    t->set_position(t->position() + t->forward() * (current - zoom));
    m_CurrentCameraZoom = zoom;
    return t->position();
}

void MapInteractableController::Zoom(float delta) {
    engine::Transform* t = CameraTransform();
    const Vector3 f = t->forward();
    // Casts from where the unclamped step would put the camera, so enter is the current zoom plus
    // delta: 26 and 5 give 31. A miss leaves the camera alone.
    const engine::Ray ray(t->position() - f * delta, f);
    float enter = 0.0f;
    if (!m_MapPlane.Raycast(ray, enter) || !std::isfinite(enter)) return;
    m_scaleDistance = enter;
    SetCameraZoomInternal(ClampZoom(enter));
}

// Clamps the point a camera at this position would look at, then shifts the camera by the same
// amount: a look x of 104 against a maximum of 100 moves it by -4. The present zoom is taken to
// hold at the new position too.
Vector3 MapInteractableController::CheckCameraPosition(const Vector3& position) {
    const float z = GetCurrentCameraZoom();
    const Vector3 f = CameraTransform()->forward();
    const Vector3 look = position + f * z;
    Vector3 clamped = look;
    const Vector3 min = m_LimitBounds.min(), max = m_LimitBounds.max();
    clamped.x = std::clamp(look.x, min.x, max.x);
    clamped.z = std::clamp(look.z, min.z, max.z);
    // Within the bounds the input is returned as it is, without the rounding of adding and
    // subtracting f * z.
    if ((clamped - look).sqrMagnitude() < 1e-10f) return position;
    return clamped - f * z;
}

void MapInteractableController::Move(const Vector3& position) { SetPosition(position); }

void MapInteractableController::SetPosition(const Vector3& position) {
    engine::Transform* t = CameraTransform();
    const Vector3 checked = CheckCameraPosition(position);
    // Takes only x and z from the checked position, so a pan can't change the camera's height.
    t->set_position(Vector3(checked.x, t->position().y, checked.z));
}

void MapInteractableController::SetCameraMoveDelta(const Vector3& delta) {
    engine::Transform* t = CameraTransform();
    // delta is in camera axes. SetPosition drops the vertical part, so at a pitch of 60 a local z
    // step of 1 pans 0.5.
    Move(t->position() + t->rotation() * delta);
}

bool MapInteractableController::IsValidClickPoint(const Vector3& p) const {
    const Vector3 min = m_LimitBounds.min(), max = m_LimitBounds.max();
    return min.x <= p.x && p.x <= max.x && min.z <= p.z && p.z <= max.z;
}

}  // namespace CV::LandMap
