#pragma once
// Keyed float curves (cubic Hermite between keys, held outside them).
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    constexpr Keyframe() = default;
    constexpr Keyframe(float t, float v) : time(t), value(v) {}
    constexpr Keyframe(float t, float v, float in, float out) : time(t), value(v), inTangent(in), outTangent(out) {}
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // Keeps the keys sorted by time; returns the key's index.
    int AddKey(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return m_Keys; }
    int length() const { return static_cast<int>(m_Keys.size()); }
    float Evaluate(float time) const;
    // Time of the last key (0 without keys).
    float endTime() const { return m_Keys.empty() ? 0.0f : m_Keys.back().time; }

private:
    std::vector<Keyframe> m_Keys;
};

// A template's curve: a list of keys, each [time, value], [time, value, inTangent, outTangent]
// or {"time", "value", "inTangent", "outTangent"} (tangents default to 0). False, and the
// curve untouched, for anything else.
bool Convert(const nlohmann::json& j, AnimationCurve& out);

}  // namespace engine
