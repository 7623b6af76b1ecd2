/*
 * Templates that work on any vector type offering magnitude, sqrMagnitude, Dot, zero and the
 * arithmetic operators. Inputs too short to divide by take an early exit with a fixed answer, and
 * SmoothDamp builds on ClampMagnitude to limit its speed.
 */
#pragma once
// The length-based operations the float vectors share, written once over the vector type. Only
// the vectors' own sources include this.
#include <cmath>

#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector2.h"

namespace engine::vector_ops {

template <typename V>
V Normalize(const V& v) {
    const float length = v.magnitude();
    // The threshold keeps a near-zero length out of the division, which would otherwise blow up
    // rounding noise.
    return length > kVectorNormalizeEpsilon ? v / length : V::zero;
}

template <typename V>
V MoveTowards(const V& current, const V& target, float maxDistanceDelta) {
    const V diff = target - current;
    const float sqrDistance = diff.sqrMagnitude();
    // Returning the target itself ends the movement exactly, without overshoot or a division by
    // zero. A negative delta skips the distance test and moves away from the target.
    if (sqrDistance == 0.0f || (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    // From (0, 0) to (3, 4) with a delta of 1, the distance is 5 and the result (0.6, 0.8).
    return current + diff / std::sqrt(sqrDistance) * maxDistanceDelta;
}

template <typename V>
V Project(const V& vector, const V& onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    if (sqrLength < Mathf::Epsilon) return V::zero;
    // Dividing by the squared length means onNormal need not be a unit vector: (3, 4) onto (2, 0)
    // gives 6 / 4 = 1.5, hence (3, 0).
    return onNormal * (V::Dot(vector, onNormal) / sqrLength);
}

template <typename V>
float Angle(const V& from, const V& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
    const float cosine = Mathf::Clamp(V::Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

template <typename V>
V ClampMagnitude(const V& v, float maxLength) {
    const float sqrLength = v.sqrMagnitude();
    // (3, 4) with a limit of 2 has squared length 25, above 4, and becomes (1.2, 1.6). Shorter
    // vectors skip the square root.
    if (sqrLength > maxLength * maxLength) return v / std::sqrt(sqrLength) * maxLength;
    return v;
}

// Eases toward the target like a critically damped spring. currentVelocity is both read and
// written, so the caller must keep it between steps.
template <typename V>
V SmoothDamp(const V& current, const V& target, V& currentVelocity, float smoothTime, float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Approximates exp(-x) with a polynomial: x = 2 gives 1 / 6.8, about 0.147.
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Capping the remaining distance caps the speed; limitedGoal then stands in for a target that
    // lies further away.
    const V change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    const V limitedGoal = current - change;
    const V temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * k;
    V result = limitedGoal + (change + temp) * k;
    // Past the goal when the step crossed it: the goal now lies behind the result.
    if (V::Dot(target - current, result - target) > 0.0f) {
        result = target;
        currentVelocity = V::zero;
    }
    return result;
}

}  // namespace engine::vector_ops
