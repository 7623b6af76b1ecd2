#include "engine/ui/RectTransformUtility.h"

namespace engine::ui {

Ray RectTransformUtility::ScreenPointToRay(ICanvasCamera* cam, const Vector2& screenPoint) {
    if (cam) return cam->ScreenPointToRay(screenPoint);
    return Ray(Vector3(screenPoint.x, screenPoint.y, -100.0f), Vector3::forward);
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect, const Vector2& screenPoint,
                                                              ICanvasCamera* cam, Vector3& worldPoint) {
    worldPoint = Vector3::zero;
    if (!rect) return false;
    const Ray ray = ScreenPointToRay(cam, screenPoint);
    const Plane plane(rect->rotation() * Vector3::back, rect->position());
    float distance = 0;
    // A ray running along the plane, or a plane behind the ray, gives no point.
    if (!plane.Raycast(ray, distance)) return false;
    worldPoint = ray.GetPoint(distance);
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, const Vector2& screenPoint,
                                                              ICanvasCamera* cam, Vector2& localPoint) {
    localPoint = Vector2::zero;
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    const Vector3 local = rect->InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, const Vector2& screenPoint,
                                                        ICanvasCamera* cam, const Vector4& padding) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, cam, local)) return false;
    Rect r = rect->rect();
    r = Rect::MinMaxRect(r.xMin() + padding.x, r.yMin() + padding.y, r.xMax() - padding.z, r.yMax() - padding.w);
    return r.Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(ICanvasCamera* cam, const Vector3& worldPoint) {
    if (!cam) return Vector2(worldPoint.x, worldPoint.y);
    const Vector3 s = cam->WorldToScreenPoint(worldPoint);
    return Vector2(s.x, s.y);
}

}  // namespace engine::ui
