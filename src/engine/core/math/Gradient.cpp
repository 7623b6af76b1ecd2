/*
 * Evaluates a colour gradient from two independent key lists, one for rgb and one for alpha. The
 * setters pass each list through Normalise, which leaves it non-empty and sorted; Sample relies on
 * both when it reads the first key and scans forward.
 */
#include "engine/core/math/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

template <typename Key>
void Normalise(std::vector<Key>& keys, const Key& fallback) {
    if (keys.empty()) keys.push_back(fallback);
    // The stable sort keeps the caller's order among keys with equal times. Sorting before the cut
    // means the latest keys are the ones dropped.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (keys.size() > Gradient::kMaxKeys) keys.resize(Gradient::kMaxKeys);
}

// The value at t between the keys around it; get reads a key's value.
template <typename Key, typename Get>
auto Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get) {
    if (t <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        if (t > b.time) continue;
        const Key& a = keys[i - 1];
        // A fixed key takes over exactly at its own time; just before it the previous key still
        // holds.
        if (mode == GradientMode::Fixed) return t == b.time ? get(b) : get(a);
        const float span = b.time - a.time;
        // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.25.
        const float f = span > 0 ? (t - a.time) / span : 1.0f;
        return get(a) + (get(b) - get(a)) * f;
    }
    return get(keys.back());
}

}  // namespace

Gradient::Gradient()
    : m_ColorKeys{{Color::white, 0}, {Color::white, 1}}, m_AlphaKeys{{1, 0}, {1, 1}} {}

void Gradient::set_colorKeys(std::vector<GradientColorKey> keys) {
    Normalise(keys, GradientColorKey{});
    m_ColorKeys = std::move(keys);
}

void Gradient::set_alphaKeys(std::vector<GradientAlphaKey> keys) {
    Normalise(keys, GradientAlphaKey{});
    m_AlphaKeys = std::move(keys);
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    set_colorKeys(std::move(colorKeys));
    set_alphaKeys(std::move(alphaKeys));
}

Color Gradient::Evaluate(float time) const {
    // NaN is tested first because clamp would let it through.
    const float t = std::isnan(time) ? 0.0f : std::clamp(time, 0.0f, 1.0f);
    Color c = Sample(m_ColorKeys, t, m_Mode, [](const GradientColorKey& k) { return k.color; });
    // Replaces the alpha blended from the colour keys, which therefore has no effect.
    c.a = Sample(m_AlphaKeys, t, m_Mode, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

}  // namespace engine
