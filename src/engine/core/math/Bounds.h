#pragma once
#include <string>

#include "engine/core/math/Ray.h"
#include "engine/core/math/Vector3.h"

namespace engine {

// Axis-aligned box given by its centre and half size.
class Bounds {
public:
    Bounds() = default;
    Bounds(const Vector3& center, const Vector3& size) : m_Center(center), m_Extents(size * 0.5f) {}

    const Vector3& center() const { return m_Center; }
    void set_center(const Vector3& value) { m_Center = value; }
    const Vector3& extents() const { return m_Extents; }
    void set_extents(const Vector3& value) { m_Extents = value; }
    Vector3 size() const { return m_Extents * 2.0f; }
    void set_size(const Vector3& value) { m_Extents = value * 0.5f; }
    Vector3 min() const { return m_Center - m_Extents; }
    // Moves the min corner and keeps the max corner.
    void set_min(const Vector3& value) { SetMinMax(value, max()); }
    Vector3 max() const { return m_Center + m_Extents; }
    // Moves the max corner and keeps the min corner.
    void set_max(const Vector3& value) { SetMinMax(min(), value); }

    void SetMinMax(const Vector3& min, const Vector3& max);
    // Grows to hold the point or the other box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& bounds);
    // Grows the size by amount on every axis (half of it on each side).
    void Expand(float amount);
    void Expand(const Vector3& amount);

    // Faces are inside.
    bool Contains(const Vector3& point) const;
    // Touching faces intersect.
    bool Intersects(const Bounds& other) const;
    bool IntersectRay(const Ray& ray) const;
    // distance is how far along the ray it enters the box: 0 when the origin is inside.
    bool IntersectRay(const Ray& ray, float& distance) const;
    // The point itself when inside, else the nearest point on the surface.
    Vector3 ClosestPoint(const Vector3& point) const;
    float SqrDistance(const Vector3& point) const { return (ClosestPoint(point) - point).sqrMagnitude(); }

    std::string ToString() const { return "Center: " + m_Center.ToString() + ", Extents: " + m_Extents.ToString(); }

    friend bool operator==(const Bounds& a, const Bounds& b) {
        return a.m_Center == b.m_Center && a.m_Extents == b.m_Extents;
    }

private:
    Vector3 m_Center;
    Vector3 m_Extents;
};

}  // namespace engine
