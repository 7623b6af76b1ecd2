#pragma once
// What the canvas and the raycasters need of a camera. The render module's camera
// implements it; a canvas holds the camera as a component and casts to this.
#include "engine/core/Transform.h"
#include "engine/core/math/Math.h"

namespace engine::ui {

class ICanvasCamera {
public:
    virtual ~ICanvasCamera() = default;
    virtual Ray ScreenPointToRay(const Vector2& screenPoint) const = 0;
    // z of the result is the distance in front of the camera.
    virtual Vector3 WorldToScreenPoint(const Vector3& worldPoint) const = 0;
    // The z of the argument is the distance in front of the camera.
    virtual Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const = 0;
    virtual float cameraDepth() const = 0;
    virtual float nearClipPlane() const = 0;
    virtual float farClipPlane() const = 0;
    virtual Transform* cameraTransform() const = 0;
};

}  // namespace engine::ui
