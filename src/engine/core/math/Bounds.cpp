/*
 * Implements an axis-aligned box stored as centre and half size, with corners derived on demand.
 * Growing to hold something goes through SetMinMax, which turns two corners back into the stored
 * form; the queries work on the derived corners.
 */
#include "engine/core/math/Bounds.h"

#include <cmath>
#include <utility>

namespace engine {

void Bounds::SetMinMax(const Vector3& minCorner, const Vector3& maxCorner) {
    // Halved before the difference, so the widest corners (the float extremes) stay finite.
    m_Extents = maxCorner * 0.5f - minCorner * 0.5f;
    // Uses the extents just written, so the order matters: corners 2 and 6 give extent 2, then
    // centre 4. Corners aren't reordered, so min must not exceed max.
    m_Center = minCorner + m_Extents;
}

void Bounds::Encapsulate(const Vector3& point) { SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point)); }

void Bounds::Encapsulate(const Bounds& bounds) {
    // Two opposite corners are enough, as each axis grows on its own.
    Encapsulate(bounds.m_Center - bounds.m_Extents);
    Encapsulate(bounds.m_Center + bounds.m_Extents);
}

void Bounds::Expand(float amount) { Expand(Vector3(amount, amount, amount)); }

void Bounds::Expand(const Vector3& amount) { m_Extents += amount * 0.5f; }

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
    const Vector3 lo = min(), hi = max(), otherLo = other.min(), otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y && lo.z <= otherHi.z &&
           hi.z >= otherLo.z;
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float distance = 0.0f;
    return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test: clip the ray's parameter range against each pair of faces.
    const Vector3 lo = min(), hi = max();
    float tNear = -Mathf::Infinity;
    float tFar = Mathf::Infinity;
    for (int axis = 0; axis < 3; ++axis) {
        const float origin = ray.origin()[axis];
        const float direction = ray.direction()[axis];
        // A ray parallel to these faces never crosses them, so it misses unless it starts between
        // them. Dividing by zero here could give NaN for an origin on a face.
        if (direction == 0.0f) {
            if (origin < lo[axis] || origin > hi[axis]) {
                distance = 0.0f;
                return false;
            }
            continue;
        }
        float t0 = (lo[axis] - origin) / direction;
        float t1 = (hi[axis] - origin) / direction;
        // A negative direction meets the high face first.
        if (t0 > t1) std::swap(t0, t1);
        tNear = Mathf::Max(tNear, t0);
        tFar = Mathf::Min(tFar, t1);
    }
    // The box lies behind the origin, or the ray leaves one slab before it enters another. For a
    // box from -1 to 1, origin (-3, 0, 0) and direction (1, 0, 0) give 2 and 4, a hit at distance
    // 2.
    if (tFar < 0.0f || tNear > tFar) {
        distance = 0.0f;
        return false;
    }
    distance = Mathf::Max(tNear, 0.0f);
    return true;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
    const Vector3 lo = min(), hi = max();
    return {Mathf::Clamp(p.x, lo.x, hi.x), Mathf::Clamp(p.y, lo.y, hi.y), Mathf::Clamp(p.z, lo.z, hi.z)};
}

}  // namespace engine
