/*
 * Provides the two-component float vector and the tolerances that go with it. Simple arithmetic is
 * constexpr and defined inline, while operations that need a square root or a trigonometric
 * function run at run time, many of them through definitions outside the header. The static
 * functions return new values; the members Set, Scale and Normalize change the vector in place.
 * Equality is tolerant, so it suits computed positions but not exact keys.
 */
#pragma once
#include <string>

#include "engine/core/math/Mathf.h"

namespace engine {

// Squared length below which a difference vector counts as zero (== and the "is zero" tests).
inline constexpr float kVectorEqualitySqrEpsilon = 9.9999994e-11f;
// Vectors shorter than this normalise to zero.
inline constexpr float kVectorNormalizeEpsilon = 1e-5f;

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    // Only declared here, because the struct is still incomplete inside its own body and cannot
    // hold constexpr objects of its own type. The values follow after the closing brace.
    static const Vector2 zero;
    static const Vector2 one;
    static const Vector2 up;
    static const Vector2 down;
    static const Vector2 left;
    static const Vector2 right;

    // Throws std::out_of_range outside 0..1.
    float operator[](int index) const;
    float& operator[](int index);

    constexpr void Set(float newX, float newY) { x = newX, y = newY; }
    // Avoids the square root, so prefer it for comparing lengths, with the limit squared as well.
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Returns a copy and leaves this vector alone; the Normalize() without arguments overwrites
    // it. Both end in the static overload.
    Vector2 normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    constexpr void Scale(const Vector2& other) { x *= other.x, y *= other.y; }
    std::string ToString() const;

    static Vector2 Normalize(const Vector2& v);
    static constexpr float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
    static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
    static constexpr Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        // Clamping keeps the result between the ends; use LerpUnclamped to run past them.
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
        // t 1.5 between 0 and 10 gives 15, and a negative t goes back beyond a.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);
    static Vector2 Project(const Vector2& vector, const Vector2& onNormal);
    static constexpr Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
        // Subtracts twice the part along the normal, which must have unit length. Direction (1,
        // -1) on normal (0, 1) has dot -1, so (0, -2) is subtracted and the result is (1, 1).
        return direction - normal * (2.0f * Dot(normal, direction));
    }
    // A quarter turn counter-clockwise with the length kept: (1, 0) becomes (0, 1).
    static constexpr Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
    // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(const Vector2& from, const Vector2& to);
    // Positive when to lies counter-clockwise of from.
    static float SignedAngle(const Vector2& from, const Vector2& to);
    static Vector2 ClampMagnitude(const Vector2& v, float maxLength);
    static constexpr Vector2 Min(const Vector2& a, const Vector2& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2 Max(const Vector2& a, const Vector2& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // Critically damped approach; see Mathf::SmoothDamp.
    static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    friend constexpr Vector2 operator+(const Vector2& a, const Vector2& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(const Vector2& a, const Vector2& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(const Vector2& v) { return {-v.x, -v.y}; }
    // Componentwise, not a dot product: (2, 3) * (4, 5) is (8, 15), while Dot gives 23.
    friend constexpr Vector2 operator*(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr Vector2 operator/(const Vector2& a, const Vector2& b) { return {a.x / b.x, a.y / b.y}; }
    friend constexpr Vector2 operator*(const Vector2& v, float d) { return {v.x * d, v.y * d}; }
    friend constexpr Vector2 operator*(float d, const Vector2& v) { return {v.x * d, v.y * d}; }
    // There is no check for zero; the division follows float rules and yields infinities or NaN.
    friend constexpr Vector2 operator/(const Vector2& v, float d) { return {v.x / d, v.y / d}; }
    // The full result is built before it is assigned, so v += v works even though o refers to the
    // same object.
    constexpr Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    constexpr Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float d) { return *this = *this * d; }
    constexpr Vector2& operator/=(float d) { return *this = *this / d; }
    // Approximate: the difference's squared length is below kVectorEqualitySqrEpsilon.
    friend constexpr bool operator==(const Vector2& a, const Vector2& b) {
        // Equal means less than about 0.00001 apart, and this does not chain: x values 0, 0.000008
        // and 0.000016 match their neighbours, yet the first and last differ. A NaN component
        // makes the vectors unequal, even to themselves.
        return (a - b).sqrMagnitude() < kVectorEqualitySqrEpsilon;
    }
};

inline constexpr Vector2 Vector2::zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::one{1.0f, 1.0f};
inline constexpr Vector2 Vector2::up{0.0f, 1.0f};
inline constexpr Vector2 Vector2::down{0.0f, -1.0f};
inline constexpr Vector2 Vector2::left{-1.0f, 0.0f};
inline constexpr Vector2 Vector2::right{1.0f, 0.0f};

}  // namespace engine
