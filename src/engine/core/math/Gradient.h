#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, each sorted by time, blended
// linearly between keys (or held at the key before, in fixed mode).
#include <vector>

#include "engine/core/math/Color.h"

namespace engine {

struct GradientColorKey {
    Color color = Color::white;
    float time = 0;
    friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

enum class GradientMode { Blend = 0, Fixed = 1 };

class Gradient {
public:
    static constexpr std::size_t kMaxKeys = 8;

    // White and opaque from 0 to 1.
    Gradient();

    const std::vector<GradientColorKey>& colorKeys() const { return m_ColorKeys; }
    const std::vector<GradientAlphaKey>& alphaKeys() const { return m_AlphaKeys; }
    void set_colorKeys(std::vector<GradientColorKey> keys);
    void set_alphaKeys(std::vector<GradientAlphaKey> keys);
    // Each list is sorted by time and cut to kMaxKeys; an empty list becomes one white or
    // opaque key at 0.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    GradientMode mode() const { return m_Mode; }
    void set_mode(GradientMode mode) { m_Mode = mode; }

    // The colour at time (clamped to 0..1; a non-number reads as 0).
    Color Evaluate(float time) const;

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<GradientColorKey> m_ColorKeys;
    std::vector<GradientAlphaKey> m_AlphaKeys;
    GradientMode m_Mode = GradientMode::Blend;
};

}  // namespace engine
