/*
 * Holds the run-time part of Vector3. Several operations pass straight to the vector_ops helpers,
 * while plane projection, the signed angle and spherical interpolation are worked out here from
 * Dot and Cross.
 */
#include "engine/core/math/Vector3.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/math/VectorOps.h"

namespace engine {

float& Vector3::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        case 2: return z;
        default: throw std::out_of_range("Invalid Vector3 index");
    }
}

// The range check lives in the other overload; nothing is written through the cast.
float Vector3::operator[](int index) const { return const_cast<Vector3&>(*this)[index]; }

std::string Vector3::ToString() const {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f, %.2f)", x, y, z);
    return buffer;
}

Vector3 Vector3::Normalize(const Vector3& v) { return vector_ops::Normalize(v); }

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

Vector3 Vector3::Project(const Vector3& vector, const Vector3& onNormal) { return vector_ops::Project(vector, onNormal); }

Vector3 Vector3::ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal) {
    const float sqrLength = planeNormal.sqrMagnitude();
    // A zero normal defines no plane, so the vector comes back unchanged and the division below is
    // avoided.
    if (sqrLength < Mathf::Epsilon) return vector;
    // Dividing by the squared length means the normal need not be a unit vector: (1, 4, 0) with
    // normal (0, 2, 0) gives 8 / 4 = 2, removes (0, 4, 0) and leaves (1, 0, 0).
    return vector - planeNormal * (Dot(vector, planeNormal) / sqrLength);
}

float Vector3::Angle(const Vector3& from, const Vector3& to) { return vector_ops::Angle(from, to); }

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The cross product points to one side of the turn and axis decides which side is positive:
    // from right to up it is (0, 0, 1), so forward gives +90 and back gives -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) { return vector_ops::ClampMagnitude(v, maxLength); }

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    return vector_ops::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float la = a.magnitude();
    const float lb = b.magnitude();
    // A vector this short has no usable direction, and dividing by its length could produce
    // infinities or NaN.
    if (la < 1e-5f || lb < 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 from = a / la;
    const Vector3 to = b / lb;
    // Length and direction are interpolated separately. For (2, 0, 0) and (0, 4, 0) at t 0.5 the
    // length is 3 and the direction turns 45 degrees, giving about (2.12, 2.12, 0).
    const float length = la + (lb - la) * t;
    // Rounding can push the dot of two unit vectors just past 1, where acos would return NaN.
    const float dot = Mathf::Clamp(Dot(from, to), -1.0f, 1.0f);
    Vector3 direction;
    if (dot > 0.9999f) {
        // Nearly the same direction: the arc is a line.
        direction = Normalize(LerpUnclamped(from, to, t));
    } else if (dot < -0.9999f) {
        // Opposite ends fix no single arc, so one is chosen by crossing with up. If from is itself
        // (nearly) vertical that cross product vanishes, and right is used instead.
        Vector3 axis = Cross(from, up);
        if (axis.sqrMagnitude() < 1e-6f) axis = Cross(from, right);
        axis = Normalize(axis);
        const float angle = Mathf::PI * t;
        // Both terms are unit vectors at right angles, so the result keeps unit length. For from
        // (1, 0, 0) the axis is (0, 0, 1), and t 0.5 passes through (0, 1, 0).
        direction = from * std::cos(angle) + Cross(axis, from) * std::sin(angle);
    } else {
        const float theta = std::acos(dot) * t;
        // Removing the part of to that lies along from leaves the direction of the turn. The
        // branches above keep this remainder from being close to zero.
        const Vector3 across = Normalize(to - from * dot);
        direction = from * std::cos(theta) + across * std::sin(theta);
    }
    return direction * length;
}

}  // namespace engine
