#pragma once
// A dolly path: positions along it in its own units (from MinPos to MaxPos), with a cache of
// sampled distances to convert between path units and distance along the path.
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Math.h"

namespace engine::rig {

class PathBase : public Behaviour {
public:
    virtual float MinPos() const = 0;
    virtual float MaxPos() const = 0;
    virtual bool Looped() const = 0;
    // World space.
    virtual Vector3 EvaluatePosition(float pos) const = 0;
    virtual Vector3 EvaluateTangent(float pos) const = 0;
    virtual Quaternion EvaluateOrientation(float pos) const = 0;
    virtual int DistanceCacheSampleStepsPerSegment() const = 0;

    // A position brought into [MinPos, MaxPos] (wrapped on a looped path).
    float StandardizePos(float pos) const;
    float PathLength();
    // Distance from the start to a path position, and back.
    float FromPathNativeUnits(float pos);
    float ToNativePathUnits(float distance);
    void InvalidateDistanceCache() { m_CacheValid = false; }

private:
    void ResamplePath();

    std::vector<float> m_Distances;  // at MinPos + i / steps
    int m_StepsPerSegment = 0;
    bool m_CacheValid = false;
};

}  // namespace engine::rig
