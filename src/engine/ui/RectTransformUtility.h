#pragma once
// Conversions between screen points and rect space.
#include "engine/ui/ICanvasCamera.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class RectTransformUtility {
public:
    // Without a camera the screen point is taken as a world point on the z = 0 side (overlay canvases).
    static Ray ScreenPointToRay(ICanvasCamera* cam, const Vector2& screenPoint);
    static bool ScreenPointToWorldPointInRectangle(RectTransform* rect, const Vector2& screenPoint, ICanvasCamera* cam,
                                                   Vector3& worldPoint);
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, const Vector2& screenPoint, ICanvasCamera* cam,
                                                   Vector2& localPoint);
    // Padding: left, bottom, right, top, shrinking the rect.
    static bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2& screenPoint, ICanvasCamera* cam,
                                             const Vector4& padding = {});
    static Vector2 WorldToScreenPoint(ICanvasCamera* cam, const Vector3& worldPoint);

    // A rectangle's plane and the way back into its space, taken once for many screen points
    // while the rectangle stays where it is.
    struct RectanglePlane {
        explicit RectanglePlane(RectTransform* rect);
        // The point where the ray meets the plane, in the rectangle's space; false as above.
        bool RayToLocalPoint(const Ray& ray, Vector2& localPoint) const;
        Plane plane;
        Matrix4x4 worldToLocal;
    };
};

}  // namespace engine::ui
