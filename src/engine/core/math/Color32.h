#pragma once
#include <cstdint>
#include <string>

#include "engine/core/math/Color.h"
#include "engine/core/math/Mathf.h"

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
    // Inline: every graphic's mesh rebuild converts its colour.
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    // Each channel divided by 255.
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    // Throws std::out_of_range outside 0..3.
    std::uint8_t operator[](int index) const;
    std::uint8_t& operator[](int index);
    std::string ToString() const;

    friend constexpr bool operator==(const Color32&, const Color32&) = default;

private:
    static std::uint8_t ToByte(float channel) {
        // NaN survives Clamp01, so it is mapped to 0 here.
        if (channel != channel) return 0;
        return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f));
    }
};

}  // namespace engine
