/*
 * Converts between path units and travelled distance through a table of cumulative straight-line
 * lengths between samples. The table is built on the first query and reused until
 * InvalidateDistanceCache is called, so a change to the path's shape or sampling has to be
 * followed by that call. Both conversions interpolate linearly within a step.
 */
#include "engine/rig/PathBase.h"

#include <algorithm>
#include <cmath>

namespace engine::rig {

float PathBase::StandardizePos(float pos) const {
    const float lo = MinPos(), hi = MaxPos();
    if (Looped() && hi > lo) {
        pos = std::fmod(pos - lo, hi - lo);
        // fmod keeps the sign of its first argument. On a looped path from 0 to 4, -1 stays -1 and
        // becomes 3 here, while 4 wraps to 0.
        if (pos < 0) pos += hi - lo;
        return pos + lo;
    }
    return Mathf::Clamp(pos, lo, hi);
}

void PathBase::ResamplePath() {
    // The step count is stored because the conversions must use the one the table was built with;
    // the lower limit keeps it usable as a divisor.
    m_StepsPerSegment = std::clamp(DistanceCacheSampleStepsPerSegment(), 1, 100);
    const float span = MaxPos() - MinPos();
    const int samples = std::max(1, static_cast<int>(std::ceil(span * static_cast<float>(m_StepsPerSegment))));
    m_Distances.assign(static_cast<std::size_t>(samples) + 1, 0.0f);
    Vector3 prev = EvaluatePosition(MinPos());
    for (int i = 1; i <= samples; ++i) {
        // Rounding the sample count up can overshoot the end: a span of 2.5 at 3 steps gives 8
        // samples, and the last, at 2.67, is pulled back to 2.5.
        const float pos = std::min(MaxPos(), MinPos() + static_cast<float>(i) / static_cast<float>(m_StepsPerSegment));
        const Vector3 p = EvaluatePosition(pos);
        m_Distances[static_cast<std::size_t>(i)] = m_Distances[static_cast<std::size_t>(i) - 1] + (p - prev).magnitude();
        prev = p;
    }
    m_CacheValid = true;
}

float PathBase::PathLength() {
    if (!m_CacheValid) ResamplePath();
    return m_Distances.back();
}

float PathBase::FromPathNativeUnits(float pos) {
    if (!m_CacheValid) ResamplePath();
    const float x = (StandardizePos(pos) - MinPos()) * static_cast<float>(m_StepsPerSegment);
    const auto last = static_cast<float>(m_Distances.size() - 1);
    const float clamped = Mathf::Clamp(x, 0.0f, last);
    const auto i = static_cast<std::size_t>(std::floor(clamped));
    // The last entry has no successor to interpolate towards.
    if (i + 1 >= m_Distances.size()) return m_Distances.back();
    return Mathf::Lerp(m_Distances[i], m_Distances[i + 1], clamped - static_cast<float>(i));
}

float PathBase::ToNativePathUnits(float distance) {
    if (!m_CacheValid) ResamplePath();
    const float length = m_Distances.back();
    // A path with practically no length cannot be divided by, nor wrapped over.
    if (length < 0.0001f) return MinPos();
    if (Looped()) {
        distance = std::fmod(distance, length);
        if (distance < 0) distance += length;
    }
    distance = Mathf::Clamp(distance, 0.0f, length);
    // Finds the first sample at or beyond the distance. With lengths 0, 2, 6 at one step per unit,
    // distance 3 gives i = 2 and a share of 0.25, hence MinPos + 1.25.
    const auto it = std::lower_bound(m_Distances.begin(), m_Distances.end(), distance);
    if (it == m_Distances.begin()) return MinPos();
    const auto i = static_cast<std::size_t>(it - m_Distances.begin());
    const float d0 = m_Distances[i - 1], d1 = m_Distances[i];
    const float share = d1 > d0 ? (distance - d0) / (d1 - d0) : 0.0f;
    return std::min(MaxPos(), MinPos() + (static_cast<float>(i - 1) + share) / static_cast<float>(m_StepsPerSegment));
}

}  // namespace engine::rig
