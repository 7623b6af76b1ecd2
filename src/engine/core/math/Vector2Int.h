/*
 * Provides an integer vector for exact grid coordinates, along with the hashing that lets it serve
 * as a key in unordered containers. It turns into a Vector2 implicitly, but the way back has to
 * name a rounding. Equality is exact, which the hash depends on: equal vectors pack into the same
 * 64 bits and so hash alike.
 */
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vector2.h"

namespace engine {

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    // Implicit, so mixing with a Vector2 gives a Vector2 result. Components beyond 2^24 in size
    // may be rounded, as float cannot hold every such integer.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static const Vector2Int zero;
    static const Vector2Int one;
    static const Vector2Int up;
    static const Vector2Int down;
    static const Vector2Int left;
    static const Vector2Int right;

    // Throws std::out_of_range outside 0..1.
    int operator[](int index) const;
    int& operator[](int index);

    constexpr void Set(int newX, int newY) { x = newX, y = newY; }
    // Computed in int, so the sum must fit: with both components up to 32767 in size it does, at
    // 32768 each it would already reach 2^31.
    constexpr int sqrMagnitude() const { return x * x + y * y; }
    // Each product is formed in float, which keeps large components from overflowing int as they
    // could in sqrMagnitude().
    float magnitude() const { return std::sqrt(static_cast<float>(x) * x + static_cast<float>(y) * y); }
    constexpr void Scale(const Vector2Int& o) { x *= o.x, y *= o.y; }
    constexpr void Clamp(const Vector2Int& min, const Vector2Int& max) {
        // Each axis has its own bounds, so the vector is held inside a box rather than limited in
        // length.
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
    }
    std::string ToString() const;

    static float Distance(const Vector2Int& a, const Vector2Int& b) { return (a - b).magnitude(); }
    static constexpr Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2Int Min(const Vector2Int& a, const Vector2Int& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
    }
    static constexpr Vector2Int Max(const Vector2Int& a, const Vector2Int& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
    }
    // No implicit conversion from Vector2 exists, so callers pick floor, ceil or round explicitly
    // here.
    static Vector2Int FloorToInt(const Vector2& v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(const Vector2& v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    static Vector2Int RoundToInt(const Vector2& v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }

    friend constexpr Vector2Int operator+(const Vector2Int& a, const Vector2Int& b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2Int operator-(const Vector2Int& a, const Vector2Int& b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2Int operator-(const Vector2Int& v) { return {-v.x, -v.y}; }
    friend constexpr Vector2Int operator*(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
    // The factor is an int, and a float argument is converted first and loses its fraction.
    // Convert the vector to Vector2 to scale by a fraction.
    friend constexpr Vector2Int operator*(const Vector2Int& v, int d) { return {v.x * d, v.y * d}; }
    friend constexpr Vector2Int operator*(int d, const Vector2Int& v) { return {v.x * d, v.y * d}; }
    // Integer division, truncating toward zero.
    friend constexpr Vector2Int operator/(const Vector2Int& v, int d) { return {v.x / d, v.y / d}; }
    constexpr Vector2Int& operator+=(const Vector2Int& o) { return *this = *this + o; }
    constexpr Vector2Int& operator-=(const Vector2Int& o) { return *this = *this - o; }
    constexpr Vector2Int& operator*=(int d) { return *this = *this * d; }
    // Compares both components exactly, unlike Vector2, whose tolerant equality could not be
    // matched by a hash.
    friend constexpr bool operator==(const Vector2Int&, const Vector2Int&) = default;
};

inline constexpr Vector2Int Vector2Int::zero{0, 0};
inline constexpr Vector2Int Vector2Int::one{1, 1};
inline constexpr Vector2Int Vector2Int::up{0, 1};
inline constexpr Vector2Int Vector2Int::down{0, -1};
inline constexpr Vector2Int Vector2Int::left{-1, 0};
inline constexpr Vector2Int Vector2Int::right{1, 0};

// A bijective 64-bit mix: distinct inputs never collide, and neighbouring cells spread
// over the buckets.
constexpr std::uint64_t HashMix(std::uint64_t v) {
    // Each step can be undone, which is what makes the mix bijective: xoring with a right-shifted
    // copy is reversible, and so is multiplying by an odd constant modulo 2^64. An even multiplier
    // would lose the top bit and let inputs collide. Unsigned overflow wraps by definition.
    v ^= v >> 30;
    v *= 0xBF58476D1CE4E5B9ull;
    v ^= v >> 27;
    v *= 0x94D049BB133111EBull;
    v ^= v >> 31;
    return v;
}

constexpr std::uint64_t HashPack(int high, int low) {
    // The casts to 32 bits come first so that a negative low is not sign-extended over the high
    // half: HashPack(1, -1) is 0x00000001FFFFFFFF. Each pair of ints therefore has its own value.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(high)) << 32) | static_cast<std::uint32_t>(low);
}

}  // namespace engine

// Stands outside namespace engine because a std template cannot be specialised from within it.
// With a 64-bit size_t distinct vectors get distinct hashes; a narrower one keeps only the low
// bits, so collisions become possible.
template <>
struct std::hash<engine::Vector2Int> {
    std::size_t operator()(const engine::Vector2Int& v) const noexcept {
        return static_cast<std::size_t>(engine::HashMix(engine::HashPack(v.x, v.y)));
    }
};
