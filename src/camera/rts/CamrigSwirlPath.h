#pragma once
// A dolly path that winds once round its object's up axis while it widens and rises.
#include "engine/rig/PathBase.h"

namespace Camrig {

class CamrigSwirlPath : public engine::rig::PathBase {
public:
    ENGINE_TYPE_NAME("Camrig.CamrigSwirlPath")

    bool reverse = false;
    float minDistance = 1;
    float maxDistance = 2;
    float minHeight = 0;
    float maxHeight = 2;

    float MinPos() const override { return 0; }
    float MaxPos() const override { return 1; }
    bool Looped() const override { return false; }
    // Relative to the path object's orientation; its position is not added.
    engine::Vector3 EvaluatePosition(float pos) const override;
    engine::Vector3 EvaluateTangent(float) const override { return engine::Vector3::zero; }
    engine::Quaternion EvaluateOrientation(float) const override { return engine::Quaternion::identity; }
    int DistanceCacheSampleStepsPerSegment() const override { return 20; }
};

}  // namespace Camrig
