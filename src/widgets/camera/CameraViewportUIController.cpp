/*
 * Follows a camera controller's viewport and redraws it as a four-point outline scaled into this
 * element. Enabling subscribes to the controller, works out the limit rectangle and scale, then
 * draws once; after that each viewport event goes to OnViewportChanged. That method uses
 * m_LimitRect and m_ScaleRatio as last calculated, so a change of the camera's limits or of this
 * element's size shows only after another CalculateLimitRect. ViewportToPoint stands apart and
 * uses none of this state.
 */
#include "widgets/camera/CameraViewportUIController.h"

#include <vector>

#include "camera/CameraUtilities.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Plane.h"

namespace CV {

using engine::Vector2;
using engine::Vector3;

// Bound once and kept, so the handler OnDisable removes is the same one OnEnable added.
CameraViewportUIController::CameraViewportUIController()
    : m_Handler(engine::Delegate<void(engine::Bounds)>::Bind(this, &CameraViewportUIController::OnViewportChanged)) {}

VirtualCameraController* CameraViewportUIController::CameraController() {
    if (!VirtualCameraController::Usable(m_CameraController.Get()))
        if (engine::render::Camera* main = engine::render::Camera::main()) m_CameraController = CameraExtensions::FindController(main);
    return m_CameraController.Get();
}

::LineMeshModifier* CameraViewportUIController::Modifier() {
    if (!m_Modifier) m_Modifier = GetComponent<::LineMeshModifier>();
    return m_Modifier.Get();
}

engine::ui::RectTransform* CameraViewportUIController::OwnRect() {
    if (!m_Rect) m_Rect = dynamic_cast<engine::ui::RectTransform*>(transform());
    return m_Rect.Get();
}

void CameraViewportUIController::OnEnable() {
    UIBehaviour::OnEnable();
    VirtualCameraController* controller = CameraController();
    // With no usable controller the element stays unsubscribed, and this is not tried again until
    // the next enable.
    if (!VirtualCameraController::Usable(controller)) return;
    controller->m_OnViewportChanged.Add(m_Handler);
    m_Subscribed = controller;
    CalculateLimitRect();
    RefreshModifier();
}

void CameraViewportUIController::OnDisable() {
    if (VirtualCameraController* controller = m_Subscribed.Get()) controller->m_OnViewportChanged.Remove(m_Handler);
    m_Subscribed = nullptr;
    UIBehaviour::OnDisable();
}

void CameraViewportUIController::CalculateLimitRect() {
    VirtualCameraController* controller = CameraController();
    if (!controller) return;
    const engine::Bounds& limit = controller->m_LimitBounds;
    m_LimitRect = engine::Rect(limit.min().x, limit.min().y, limit.size().x, limit.size().y);
    // With a limit 200 wide and an element 100 wide the x ratio is 0.5, so a viewport edge 50 past
    // the limit's left side lands at 25.
    const engine::Rect own = OwnRect() ? OwnRect()->rect() : engine::Rect();
    // A limit of no width or height collapses the frame on that axis instead of dividing by 0.
    m_ScaleRatio = Vector2(m_LimitRect.width() > 0 ? own.width() / m_LimitRect.width() : 0,
                           m_LimitRect.height() > 0 ? own.height() / m_LimitRect.height() : 0);
}

void CameraViewportUIController::RefreshModifier() {
    if (VirtualCameraController* controller = CameraController()) OnViewportChanged(controller->TargetBounds());
}

void CameraViewportUIController::OnViewportChanged(engine::Bounds box) {
    const Vector3 min = box.min(), max = box.max();
    // Goes round the rectangle from the lower left, up, across and down, so joining neighbours
    // draws its sides and never a diagonal.
    const Vector2 corners[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
    for (int i = 0; i < 4; ++i)
        s_CornerPoints[i] = Vector3((corners[i].x - m_LimitRect.xMin()) * m_ScaleRatio.x,
                                    (corners[i].y - m_LimitRect.yMin()) * m_ScaleRatio.y, 0);
    if (::LineMeshModifier* modifier = Modifier())
        modifier->set_Positions(std::vector<Vector3>(s_CornerPoints.begin(), s_CornerPoints.end()));
}

Vector3 CameraViewportUIController::ViewportToPoint(engine::render::Camera* camera, const Vector3& targetPosition,
                                                    const Vector3& viewport) {
    if (!camera) return Vector3(0, 0, 0);
    const engine::Ray ray = camera->ViewportPointToRay(viewport);
    // The plane passes through the world origin and faces along this element's up axis. A ray that
    // misses it gives the zero vector, as a null camera does.
    const engine::Plane plane(transform()->up(), Vector3(0, 0, 0));
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return Vector3(0, 0, 0);
    const Vector3 q = ray.GetPoint(enter);
    const Vector3 c = camera->transform()->position();
    // Shifts the hit as if the camera stood at targetPosition: camera at x 10, target at 25 and
    // hit at 12 give 27. y stays that of the hit.
    return Vector3(targetPosition.x - c.x + q.x, q.y, targetPosition.z - c.z + q.z);
}

}  // namespace CV
