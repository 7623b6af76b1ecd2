#pragma once
#include "engine/core/math/Vector2.h"

namespace engine::ui {

class ICanvasCamera;

// A component that can refuse a raycast hit at a screen point (masks, groups, alpha tests).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint, ICanvasCamera* eventCamera) = 0;
};

}  // namespace engine::ui
