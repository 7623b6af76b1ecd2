/*
 * Turns screen points into rays, and rays into points on a rectangle's plane in world or rectangle
 * space. Hit tests are built on the local conversion, so containment is decided in the rectangle's
 * own axes, whatever its rotation. A null camera selects overlay handling, where screen and world
 * x and y are the same numbers.
 */
#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

Ray RectTransformUtility::ScreenPointToRay(ICanvasCamera* cam, const Vector2& screenPoint) {
    if (cam) return cam->ScreenPointToRay(screenPoint);
    // The direction is normalised once, not per point.
    static const Ray kOverlay(Vector3::zero, Vector3::forward);
    // Works on a copy, since the static ray is shared by every call and only its origin differs
    // per point.
    Ray ray = kOverlay;
    // Starting at z = -100 and looking forward, the ray reaches the z = 0 plane after 100 units.
    ray.set_origin(Vector3(screenPoint.x, screenPoint.y, -100.0f));
    return ray;
}

namespace {
Plane PlaneOf(RectTransform* rect) { return Plane(rect->rotation() * Vector3::back, rect->position()); }

bool RaycastPlane(const Plane& plane, const Ray& ray, Vector3& worldPoint) {
    float distance = 0;
    // A ray running along the plane, or a plane behind the ray, gives no point.
    if (!plane.Raycast(ray, distance)) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}
}  // namespace

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect, const Vector2& screenPoint,
                                                              ICanvasCamera* cam, Vector3& worldPoint) {
    // Written before any test, so a caller that ignores the result reads zero after a failure.
    worldPoint = Vector3::zero;
    if (!rect) return false;
    return RaycastPlane(PlaneOf(rect), ScreenPointToRay(cam, screenPoint), worldPoint);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, const Vector2& screenPoint,
                                                              ICanvasCamera* cam, Vector2& localPoint) {
    localPoint = Vector2::zero;
    if (!rect) return false;
    return RectanglePlane(rect).RayToLocalPoint(ScreenPointToRay(cam, screenPoint), localPoint);
}

RectTransformUtility::RectanglePlane::RectanglePlane(RectTransform* rect)
    : plane(PlaneOf(rect)), worldToLocal(rect->worldToLocalMatrix()) {}

bool RectTransformUtility::RectanglePlane::RayToLocalPoint(const Ray& ray, Vector2& localPoint) const {
    localPoint = Vector2::zero;
    Vector3 world = Vector3::zero;
    if (!RaycastPlane(plane, ray, world)) return false;
    const Vector3 local = worldToLocal.MultiplyPoint3x4(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, const Vector2& screenPoint,
                                                        ICanvasCamera* cam, const Vector4& padding) {
    Vector2 local;
    // Also rejects a null rect, which keeps the dereference below valid.
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    Rect r = rect->rect();
    // Padding x of 10 on a rect spanning -50 to 50 moves its left edge to -40; negative padding
    // enlarges the hit area.
    r = Rect::MinMaxRect(r.xMin() + padding.x, r.yMin() + padding.y, r.xMax() - padding.z, r.yMax() - padding.w);
    return r.Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(ICanvasCamera* cam, const Vector3& worldPoint) {
    if (!cam) return Vector2(worldPoint.x, worldPoint.y);
    const Vector3 s = cam->WorldToScreenPoint(worldPoint);
    return Vector2(s.x, s.y);
}

}  // namespace engine::ui
