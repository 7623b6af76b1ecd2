#pragma once
// Rectangle and segment tests for scripts and the line-crossing components.
#include "engine/core/math/RectInt.h"
#include "engine/core/math/Vector3.h"

namespace CV::Utility {

class MathUtility {
public:
    // Centre distance against half the summed sizes; touching edges overlap. Computed in
    // 64 bits, so rectangles near the int range do not wrap into each other.
    static bool IsRectOverlap(const engine::RectInt& a, const engine::RectInt& b);

    // Whether segments a-b and c-d lie in one plane, are not parallel and cross each other
    // (touching at an end point is no crossing). intersectPos is the crossing point on a-b,
    // or the zero vector when they do not cross.
    static bool IsLineIntersect(engine::Vector3& intersectPos, const engine::Vector3& a, const engine::Vector3& b,
                                const engine::Vector3& c, const engine::Vector3& d);
};

}  // namespace CV::Utility
