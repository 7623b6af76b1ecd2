/*
 * Builds, evaluates and parses float curves over a key list that stays sorted by time. The
 * constructor sorts and AddKey inserts in place, and Evaluate relies on that order for its binary
 * search. Convert reads keys from JSON and passes them through the constructor, so they may be
 * listed in any order.
 */
#include "engine/ui/AnimationCurve.h"

#include "engine/assets/Serialized.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : m_Keys(std::move(keys)) {
    // A stable sort keeps keys of equal time in the order given, which decides the value a jump
    // ends on.
    std::stable_sort(m_Keys.begin(), m_Keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would make the slope below divide by zero, so a single key holding v0 is
    // returned.
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    const float slope = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe(t0, v0, 0, slope), Keyframe(t1, v1, slope, 0)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
    return AnimationCurve({Keyframe(t0, v0, 0, 0), Keyframe(t1, v1, 0, 0)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve({Keyframe(t0, value, 0, 0), Keyframe(t1, value, 0, 0)});
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // The new key goes after existing keys of the same time: adding time 1 to keys at 0, 1, 2
    // returns index 2.
    auto it = std::upper_bound(m_Keys.begin(), m_Keys.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    it = m_Keys.insert(it, key);
    return static_cast<int>(it - m_Keys.begin());
}

float AnimationCurve::Evaluate(float time) const {
    if (m_Keys.empty()) return 0;
    if (time <= m_Keys.front().time) return m_Keys.front().value;
    if (time >= m_Keys.back().time) return m_Keys.back().value;
    // For a time strictly between the first and last key, hi is neither the first key nor the end,
    // so both neighbours exist.
    auto hi = std::upper_bound(m_Keys.begin(), m_Keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *hi;
    const Keyframe& k0 = *(hi - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // An infinite tangent holds the value (stepped keys).
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float t = (time - k0.time) / dt;
    const float t2 = t * t, t3 = t2 * t;
    // Tangents are value per unit of time while t runs from 0 to 1, hence the scaling by dt. With
    // flat tangents from (0, 0) to (2, 10), time 0.5 gives t 0.25, a weight of 0.15625 for k1 and
    // the result 1.5625.
    const float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
    return (2 * t3 - 3 * t2 + 1) * k0.value + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * k1.value + (t3 - t2) * m1;
}

}  // namespace engine

namespace engine {

bool Convert(const nlohmann::json& j, AnimationCurve& out) {
    if (!j.is_array()) return false;
    std::vector<Keyframe> keys;
    for (const nlohmann::json& k : j) {
        Keyframe key;
        if (k.is_array()) {
            std::vector<float> v;
            // Three numbers would leave one tangent unnamed, so only two or four are accepted.
            if (!serialized::Convert(k, v) || (v.size() != 2 && v.size() != 4)) return false;
            key = v.size() == 2 ? Keyframe(v[0], v[1]) : Keyframe(v[0], v[1], v[2], v[3]);
        } else if (k.is_object()) {
            auto time = k.find("time");
            auto value = k.find("value");
            if (time == k.end() || value == k.end() || !serialized::Convert(*time, key.time) || !serialized::Convert(*value, key.value))
                return false;
            if (auto in = k.find("inTangent"); in != k.end() && !serialized::Convert(*in, key.inTangent)) return false;
            if (auto o = k.find("outTangent"); o != k.end() && !serialized::Convert(*o, key.outTangent)) return false;
        } else {
            return false;
        }
        keys.push_back(key);
    }
    // Reached only when every key has parsed; an empty array gives a curve without keys, which
    // evaluates to 0.
    out = AnimationCurve(std::move(keys));
    return true;
}

}  // namespace engine
