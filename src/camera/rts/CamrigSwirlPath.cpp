/*
 * Turns a path position from 0 to 1 into an offset on a spiral whose radius and height both grow
 * linearly.
 */
#include "camera/rts/CamrigSwirlPath.h"

#include "engine/core/GameObject.h"

namespace Camrig {

using engine::Quaternion;
using engine::Vector3;

Vector3 CamrigSwirlPath::EvaluatePosition(float pos) const {
    const float t = engine::Mathf::Clamp01(pos);
    // A position of 0.25 gives 90 degrees, or 270 in reverse.
    const float angle = reverse ? 360 - 360 * t : 360 * t;
    const Quaternion rotation = transform()->rotation();
    const Vector3 d = Quaternion::AngleAxis(angle, Vector3::up) * (rotation * Vector3::forward);
    const Vector3 u = rotation * Vector3::up;
    return d * (minDistance + t * (maxDistance - minDistance)) + u * (minHeight + t * (maxHeight - minHeight));
}

}  // namespace Camrig
