#pragma once
#include <cstdint>
#include <string>

#include "engine/core/math/Color.h"

namespace engine {

// 8-bit RGBA colour, the vertex colour format.
struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to 0..1, times 255 and rounded to nearest, halves to even.
    Color32(const Color& c);
    // Each channel divided by 255.
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    // Throws std::out_of_range outside 0..3.
    std::uint8_t operator[](int index) const;
    std::uint8_t& operator[](int index);
    std::string ToString() const;

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};

}  // namespace engine
