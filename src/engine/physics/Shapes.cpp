/*
 * Finds where a ray first enters a box or sphere collider and gives the distance and the outward
 * normal there. The box is tested in its local space by clipping the ray against three slabs, the
 * sphere in world space by solving a quadratic. Both write their outputs only on a hit, treat a
 * ray that starts inside as a miss, and need the collider to have a transform.
 */
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

namespace {
// A zero scale on one axis makes the determinant 0, leaving no inverse to use. A uniform scale of
// 0.00005 gives 1.25e-13 and counts as flat too.
constexpr float kMinDeterminant = 1e-12f;
}

bool BoxCollider::Intersect(const Ray& ray, float& distance, Vector3& normal) const {
    const Matrix4x4& toWorld = transform()->localToWorldMatrix();
    if (std::fabs(toWorld.determinant()) < kMinDeterminant) return false;  // flattened: no volume
    Matrix4x4 toLocal = toWorld.inverse();
    // The local direction is not renormalised, so the slab parameter stays a world distance.
    Vector3 origin = toLocal.MultiplyPoint3x4(ray.origin()) - m_Center;
    Vector3 direction = toLocal.MultiplyVector(ray.direction());
    Vector3 half(std::fabs(m_Size.x) * 0.5f, std::fabs(m_Size.y) * 0.5f, std::fabs(m_Size.z) * 0.5f);

    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    float enterSign = 0;
    for (int axis = 0; axis < 3; ++axis) {
        float o = origin[axis], d = direction[axis], h = half[axis];
        // A ray parallel to this slab would divide by zero; it either misses outright or is not
        // limited by this axis.
        if (std::fabs(d) < 1e-12f) {
            if (o < -h || o > h) return false;
            continue;
        }
        float t0 = (-h - o) / d, t1 = (h - o) / d;
        float sign = -1;  // entering through the negative face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        // The latest entry over the axes is the hit. With half size 0.5, origin z -3 and direction
        // z 1, t0 is 2.5 and t1 is 3.5, so the distance is 2.5 and the local normal (0, 0, -1).
        if (t0 > enter) {
            enter = t0;
            enterAxis = axis;
            enterSign = sign;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return false;
    }
    if (enterAxis < 0 || enter < 0) return false;  // parallel inside, or the origin lies inside
    Vector3 localNormal = Vector3::zero;
    localNormal[enterAxis] = enterSign;
    // Normals follow the inverse transpose so a non-uniform scale keeps them perpendicular.
    normal = toLocal.transpose().MultiplyVector(localNormal).normalized();
    distance = enter;
    return true;
}

bool SphereCollider::Intersect(const Ray& ray, float& distance, Vector3& normal) const {
    Vector3 centre = transform()->TransformPoint(m_Center);
    Vector3 scale = transform()->lossyScale();
    float r = std::fabs(m_Radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    if (r <= 0) return false;
    Vector3 offset = ray.origin() - centre;
    float b = Vector3::Dot(offset, ray.direction());
    float c = offset.sqrMagnitude() - r * r;
    if (c <= 0) return false;  // the origin lies inside
    // Solves t*t + 2*b*t + c = 0, which holds for a direction of length 1. For radius 1 and a
    // start 3 units in front, b is -3, c is 8, and t is 3 - 1 = 2.
    float discriminant = b * b - c;
    if (discriminant < 0) return false;
    float t = -b - std::sqrt(discriminant);
    if (t < 0) return false;
    distance = t;
    normal = (ray.GetPoint(t) - centre).normalized();
    return true;
}

}  // namespace engine
