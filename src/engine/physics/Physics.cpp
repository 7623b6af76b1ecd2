/*
 * Finds the nearest collider along a ray by testing each registered one and keeping the best so
 * far. The hit is written only after the loop, and its transform is looked up through the collider
 * reference when asked for.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace engine {

Transform* RaycastHit::transform() const {
    Collider* c = collider.Get();
    return c ? c->transform() : nullptr;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, RaycastHit& hit) {
    if (!(maxDistance >= 0) || ray.direction().sqrMagnitude() < 0.5f) return false;  // NaN, negative, zero direction
    Vector3 o = ray.origin();
    if (!std::isfinite(o.x) || !std::isfinite(o.y) || !std::isfinite(o.z)) return false;
    const Collider* best = nullptr;
    // Starting at maxDistance makes the limit and the nearest-so-far test one comparison; a hit
    // exactly at maxDistance still counts.
    float bestDistance = maxDistance;
    Vector3 bestNormal;
    for (const Collider* c : Collider::All()) {
        if (!c->IsQueryable()) continue;
        int layer = c->gameObject()->layer();
        // The range check keeps the shift defined. With DefaultRaycastLayers bit 2 is clear, so
        // layer 2 is skipped.
        if (layer < 0 || layer > 31 || ((static_cast<unsigned>(layerMask) >> layer) & 1u) == 0) continue;
        float distance;
        Vector3 normal;
        if (!c->Intersect(ray, distance, normal) || distance > bestDistance) continue;
        if (best && distance == bestDistance) continue;  // the first collider wins a tie
        best = c;
        bestDistance = distance;
        bestNormal = normal;
    }
    if (!best) return false;
    hit.distance = bestDistance;
    hit.point = ray.GetPoint(bestDistance);
    hit.normal = bestNormal;
    hit.collider = ObjRef<Collider>(const_cast<Collider*>(best));
    return true;
}

}  // namespace engine
