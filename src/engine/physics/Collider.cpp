/*
 * Keeps the list of living colliders that ray casts walk: constructors append and destructors
 * erase, keeping creation order. All returns the live list, so creating or destroying colliders
 * while iterating it invalidates the loop.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::vector<Collider*>& Registry() {
    static std::vector<Collider*> s_Colliders;
    return s_Colliders;
}
}  // namespace

Collider::Collider() { Registry().push_back(this); }

Collider::~Collider() { std::erase(Registry(), this); }

const std::vector<Collider*>& Collider::All() { return Registry(); }

bool Collider::IsQueryable() const {
    const GameObject* go = gameObject();
    return enabled() && go && go->activeInHierarchy() && !IsDestroying() && !go->IsDestroying();
}

}  // namespace engine
