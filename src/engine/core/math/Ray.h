/*
 * Normalises the direction whenever it is set, so that distances along the ray are true lengths in
 * the same units as the origin.
 */
#pragma once
#include <string>

#include "engine/core/math/Vector3.h"

namespace engine {

// Half-line from an origin along a unit direction (a zero direction stays zero).
class Ray {
public:
    Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction) : m_Origin(origin), m_Direction(direction.normalized()) {}

    const Vector3& origin() const { return m_Origin; }
    void set_origin(const Vector3& value) { m_Origin = value; }
    const Vector3& direction() const { return m_Direction; }
    void set_direction(const Vector3& value) { m_Direction = value.normalized(); }

    // Relies on m_Direction having unit length: direction (0, 0, 5) is stored as (0, 0, 1), so
    // from a zero origin distance 3 gives (0, 0, 3). A negative distance lands behind the origin.
    Vector3 GetPoint(float distance) const { return m_Origin + m_Direction * distance; }
    std::string ToString() const { return "Origin: " + m_Origin.ToString() + ", Dir: " + m_Direction.ToString(); }

private:
    Vector3 m_Origin;
    Vector3 m_Direction = Vector3::forward;
};

}  // namespace engine
