/*
 * Holds the run-time part of Vector2: checked indexing, text output, and the geometric operations,
 * which are passed to the vector_ops helpers.
 */
#include "engine/core/math/Vector2.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/math/VectorOps.h"

namespace engine {

float& Vector2::operator[](int index) {
    switch (index) {
        case 0: return x;
        case 1: return y;
        default: throw std::out_of_range("Invalid Vector2 index");
    }
}

// Reuses the switch and range check of the other overload. Dropping const is harmless because the
// element is only read and returned by value.
float Vector2::operator[](int index) const { return const_cast<Vector2&>(*this)[index]; }

std::string Vector2::ToString() const {
    // Fits two finite floats of any size: the largest has 39 digits, so each takes at most 43
    // characters with sign and decimals.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", x, y);
    return buffer;
}

Vector2 Vector2::Normalize(const Vector2& v) { return vector_ops::Normalize(v); }

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    return vector_ops::MoveTowards(current, target, maxDistanceDelta);
}

Vector2 Vector2::Project(const Vector2& vector, const Vector2& onNormal) { return vector_ops::Project(vector, onNormal); }

float Vector2::Angle(const Vector2& from, const Vector2& to) { return vector_ops::Angle(from, to); }

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    // The factor is the z of the 3D cross product, which carries the turning direction that Angle
    // loses: from (1, 0) to (0, 1) it is 1, giving +90; swapped it is -1, giving -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) { return vector_ops::ClampMagnitude(v, maxLength); }

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    return vector_ops::SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace engine
