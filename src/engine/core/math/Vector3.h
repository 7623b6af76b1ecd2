/*
 * Provides the three-component float vector used for positions and directions. Construction,
 * arithmetic, products and linear interpolation are constexpr and inline; lengths, angles and
 * spherical interpolation run at run time, partly through definitions outside the header. The
 * static functions return new values, while Set, Scale and Normalize without arguments modify the
 * vector itself. Conversions to and from Vector2 are implicit in both directions, so passing a
 * Vector3 where a Vector2 is expected compiles and loses z. Equality uses the same tolerance as
 * Vector2.
 */
#pragma once
#include <string>

#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector2.h"

namespace engine {

// Left-handed, y-up: right is +x, up +y, forward +z.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(float x_, float y_) : x(x_), y(y_), z(0.0f) {}
    // z = 0.
    constexpr Vector3(const Vector2& v) : x(v.x), y(v.y), z(0.0f) {}
    // Drops z.
    constexpr operator Vector2() const { return {x, y}; }

    // Declared without values because a struct cannot contain constexpr objects of its own, still
    // incomplete type; the definitions follow the struct.
    static const Vector3 zero;
    static const Vector3 one;
    static const Vector3 up;
    static const Vector3 down;
    static const Vector3 left;
    static const Vector3 right;
    static const Vector3 forward;
    static const Vector3 back;

    // Throws std::out_of_range outside 0..2.
    float operator[](int index) const;
    float& operator[](int index);

    constexpr void Set(float newX, float newY, float newZ) { x = newX, y = newY, z = newZ; }
    // Cheaper than magnitude() and enough for comparing lengths, as long as the limit is squared
    // too.
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Leaves this vector untouched, whereas the Normalize() below replaces it. The static overload
    // does the work for both.
    Vector3 normalized() const { return Normalize(*this); }
    void Normalize() { *this = Normalize(*this); }
    constexpr void Scale(const Vector3& other) { x *= other.x, y *= other.y, z *= other.z; }
    std::string ToString() const;

    static Vector3 Normalize(const Vector3& v);
    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        // Perpendicular to both inputs, and zero when they are parallel. The order matters: right
        // with up gives forward (0, 0, 1), and swapping them gives back (0, 0, -1).
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        // Limits t to 0..1, so the result stays on the segment from a to b.
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        // Moves in a straight line, so between two directions the length shrinks on the way:
        // halfway from (1, 0, 0) to (0, 1, 0) it is about 0.71. Slerp keeps it at 1.
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // The direction turns along the great arc from a to b while the length is lerped. With a
    // (nearly) zero end the vectors are lerped; opposite ends turn about an axis perpendicular
    // to a. Slerp clamps t to 0..1.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Takes t as given, so values outside 0..1 keep turning past the ends, and the length is
    // extrapolated as well.
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Zero when onNormal is zero.
    static Vector3 Project(const Vector3& vector, const Vector3& onNormal);
    // Removes the part of vector along planeNormal, which may have any length; with a (nearly)
    // zero normal the vector is returned as it is.
    static Vector3 ProjectOnPlane(const Vector3& vector, const Vector3& planeNormal);
    static constexpr Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
        // Expects a unit normal, since the correction grows with the square of its length: (1, -1,
        // 0) on (0, 1, 0) gives (1, 1, 0), but on (0, 2, 0) it gives (1, 7, 0).
        return direction - normal * (2.0f * Dot(normal, direction));
    }
    // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle signed by the side of axis that from x to lies on.
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        // Works per axis, so the result can be a mix of both inputs: (1, 5, 0) and (3, 2, 0) give
        // (1, 2, 0). Together with Max this yields the corners of a box around two points.
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Critically damped approach; see Mathf::SmoothDamp.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);

    friend constexpr Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(const Vector3& v) { return {-v.x, -v.y, -v.z}; }
    // Only scalars have a multiplication operator here; componentwise products go through Scale,
    // and Dot and Cross are called by name.
    friend constexpr Vector3 operator*(const Vector3& v, float d) { return {v.x * d, v.y * d, v.z * d}; }
    friend constexpr Vector3 operator*(float d, const Vector3& v) { return {v.x * d, v.y * d, v.z * d}; }
    // A zero divisor is not caught and yields infinities or NaN, so callers check the length
    // first, as SlerpUnclamped does.
    friend constexpr Vector3 operator/(const Vector3& v, float d) { return {v.x / d, v.y / d, v.z / d}; }
    // Builds the sum before assigning it, so the operand may be this same vector.
    constexpr Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    constexpr Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float d) { return *this = *this * d; }
    constexpr Vector3& operator/=(float d) { return *this = *this / d; }
    // Approximate: the difference's squared length is below kVectorEqualitySqrEpsilon.
    friend constexpr bool operator==(const Vector3& a, const Vector3& b) {
        // Because of the tolerance, two vectors that each equal a third may still differ from one
        // another. Compare components directly where exact equality matters.
        return (a - b).sqrMagnitude() < kVectorEqualitySqrEpsilon;
    }
};

// Being inline, these definitions can sit in a header included by many sources and still name one
// object each; being constexpr, they are ready before any run-time initialisation uses them.
inline constexpr Vector3 Vector3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vector3 Vector3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 Vector3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vector3 Vector3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vector3 Vector3::back{0.0f, 0.0f, -1.0f};

}  // namespace engine
