/*
 * Integer 3D vector with componentwise arithmetic, plus a std::hash specialization so it can key
 * unordered containers. It converts implicitly from Vector2Int and to Vector3, while going down to
 * Vector2Int must be written out. Sums and products stay in int, so they must fit that range;
 * lengths are computed in float. Equality is exact and the hash reads the same three fields, so
 * equal vectors hash alike.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector2Int.h"
#include "engine/core/math/Vector3.h"

namespace engine {

struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3Int(const Vector2Int& v) : x(v.x), y(v.y), z(0) {}
    // A float holds every integer exactly only up to 2^24, so larger components can round:
    // 16777217 becomes 16777216.
    constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    // Drops z.
    constexpr explicit operator Vector2Int() const { return {x, y}; }

    // Only declared here; the constexpr definitions follow the struct, because a constant of the
    // struct's own type needs that type to be complete.
    static const Vector3Int zero;
    static const Vector3Int one;
    static const Vector3Int up;
    static const Vector3Int down;
    static const Vector3Int left;
    static const Vector3Int right;
    static const Vector3Int forward;
    static const Vector3Int back;

    // Throws std::out_of_range outside 0..2.
    int operator[](int index) const;
    int& operator[](int index);

    constexpr void Set(int newX, int newY, int newZ) { x = newX, y = newY, z = newZ; }
    // Exact, but the total must fit an int: (3, 4, 0) gives 25, while a single component of 50000
    // squares to 2500000000, past the 32-bit limit.
    constexpr int sqrMagnitude() const { return x * x + y * y + z * z; }
    // Converts before squaring, so components too large for sqrMagnitude still give a length, at
    // float precision.
    float magnitude() const {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
        return std::sqrt(fx * fx + fy * fy + fz * fz);
    }
    constexpr void Scale(const Vector3Int& o) { x *= o.x, y *= o.y, z *= o.z; }
    // Limits each axis on its own and changes this vector; min is expected not to exceed max on
    // any axis.
    constexpr void Clamp(const Vector3Int& min, const Vector3Int& max) {
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
        z = Mathf::Clamp(z, min.z, max.z);
    }
    std::string ToString() const;

    // Subtracts in int before converting, so neighbouring points far from the origin still measure
    // 1. The difference itself must fit an int.
    static float Distance(const Vector3Int& a, const Vector3Int& b) { return (a - b).magnitude(); }
    static constexpr Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static constexpr Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // The three conversions from Vector3 treat each component separately and leave the rounding
    // rule to Mathf.
    static Vector3Int FloorToInt(const Vector3& v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(const Vector3& v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    static Vector3Int RoundToInt(const Vector3& v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }

    friend constexpr Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3Int operator-(const Vector3Int& v) { return {-v.x, -v.y, -v.z}; }
    friend constexpr Vector3Int operator*(const Vector3Int& a, const Vector3Int& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    friend constexpr Vector3Int operator*(const Vector3Int& v, int d) { return {v.x * d, v.y * d, v.z * d}; }
    friend constexpr Vector3Int operator*(int d, const Vector3Int& v) { return {v.x * d, v.y * d, v.z * d}; }
    // Integer division, truncating toward zero.
    friend constexpr Vector3Int operator/(const Vector3Int& v, int d) { return {v.x / d, v.y / d, v.z / d}; }
    // The compound forms reuse the binary operators, so a change to the arithmetic there carries
    // over here.
    constexpr Vector3Int& operator+=(const Vector3Int& o) { return *this = *this + o; }
    constexpr Vector3Int& operator-=(const Vector3Int& o) { return *this = *this - o; }
    constexpr Vector3Int& operator*=(int d) { return *this = *this * d; }
    friend constexpr bool operator==(const Vector3Int&, const Vector3Int&) = default;
};

inline constexpr Vector3Int Vector3Int::zero{0, 0, 0};
inline constexpr Vector3Int Vector3Int::one{1, 1, 1};
inline constexpr Vector3Int Vector3Int::up{0, 1, 0};
inline constexpr Vector3Int Vector3Int::down{0, -1, 0};
inline constexpr Vector3Int Vector3Int::left{-1, 0, 0};
inline constexpr Vector3Int Vector3Int::right{1, 0, 0};
inline constexpr Vector3Int Vector3Int::forward{0, 0, 1};
inline constexpr Vector3Int Vector3Int::back{0, 0, -1};

}  // namespace engine

template <>
struct std::hash<engine::Vector3Int> {
    std::size_t operator()(const engine::Vector3Int& v) const noexcept {
        // x and y are packed and mixed first, so z is folded into an already scrambled value and
        // not into the raw pair.
        const std::uint64_t xy = engine::HashMix(engine::HashPack(v.x, v.y));
        // Going through uint32_t prevents sign extension: z = -1 enters as 0x00000000FFFFFFFF and
        // alters only the low 32 bits before the second mix.
        return static_cast<std::size_t>(engine::HashMix(xy ^ static_cast<std::uint32_t>(v.z)));
    }
};
