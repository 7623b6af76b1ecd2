/*
 * Intersects a ray with a plane and prints a plane as text.
 */
#include "engine/core/math/Plane.h"

#include <cstdio>

namespace engine {

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction(), m_Normal);
    const float toPlane = -Vector3::Dot(ray.origin(), m_Normal) - m_Distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // With normal (0, 1, 0), distance -2 and a ray straight down from height 5, this is -3 / -1 =
    // 3.
    enter = toPlane / along;
    return enter > 0.0f;
}

std::string Plane::ToString() const {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", m_Distance);
    return "(normal:" + m_Normal.ToString() + ", distance:" + buffer + ")";
}

}  // namespace engine
