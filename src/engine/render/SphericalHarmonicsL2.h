#pragma once
// Second-order spherical-harmonics lighting: nine coefficients for each of red, green and blue.
#include <array>
#include <cstddef>

namespace engine::render {

struct SphericalHarmonicsL2 {
    static constexpr int kCoefficientCount = 9;
    // Coefficient k of channel rgb (0 red, 1 green, 2 blue); both indices are masked into range
    // by the caller's contract, so out-of-range reads are a programming error.
    float& operator()(int rgb, int coefficient) { return m_Values[static_cast<std::size_t>(rgb * kCoefficientCount + coefficient)]; }
    float operator()(int rgb, int coefficient) const { return m_Values[static_cast<std::size_t>(rgb * kCoefficientCount + coefficient)]; }
    void Clear() { m_Values.fill(0.0f); }

    friend SphericalHarmonicsL2 operator+(SphericalHarmonicsL2 a, const SphericalHarmonicsL2& b) {
        for (std::size_t i = 0; i < a.m_Values.size(); ++i) a.m_Values[i] += b.m_Values[i];
        return a;
    }
    friend SphericalHarmonicsL2 operator*(SphericalHarmonicsL2 a, float s) {
        for (float& v : a.m_Values) v *= s;
        return a;
    }
    friend SphericalHarmonicsL2 operator*(float s, const SphericalHarmonicsL2& a) { return a * s; }
    bool operator==(const SphericalHarmonicsL2&) const = default;

private:
    std::array<float, 3 * kCoefficientCount> m_Values{};
};

}  // namespace engine::render
