#pragma once
// Easing functions: the share of the way done at a share of the time, both 0..1.
#include <cmath>
#include <numbers>

namespace engine::anim {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
};

// The ease a tween gets when its caller names none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

inline float Evaluate(Ease ease, float t) {
    constexpr float kHalfPi = std::numbers::pi_v<float> * 0.5f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            const float u = 2.0f - 2.0f * t;
            return 1.0f - u * u * 0.5f;
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 2.0f - 2.0f * t;
            return 1.0f - u * u * u * 0.5f;
        }
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return 0.5f - 0.5f * std::cos(t * 2.0f * kHalfPi);
    }
    return t;
}

}  // namespace engine::anim
