#pragma once
// Ray casts against the 3D colliders of the loaded scenes.
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/math/Math.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
    Vector3 point = Vector3::zero;
    Vector3 normal = Vector3::zero;
    float distance = 0;
    ObjRef<Collider> collider;

    Transform* transform() const;
};

class Physics {
public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr int AllLayers = -1;
    static constexpr int DefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider the ray meets within maxDistance on a layer of layerMask. Disabled
    // colliders and inactive objects are skipped; hit is left unchanged when nothing is met.
    static bool Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = DefaultRaycastLayers) {
        return Raycast(ray, maxDistance, layerMask, hit);
    }

    // Switches of the stepper; queries read the transforms as they are now.
    static inline bool autoSimulation = true;
    static inline bool autoSyncTransforms = false;
};

}  // namespace engine
