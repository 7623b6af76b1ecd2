#include "startup/pool/PooledInstanceBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Corvane::Addressable {

int PriorityOf(const IPooledInstanceActive* part) {
    auto* active = dynamic_cast<const IPooledActive*>(part);
    return active ? active->priority() : 0;
}

bool PooledInstanceBehaviour::s_ActiveComparison(const IPooledActive* a, const IPooledActive* b) {
    return a->priority() > b->priority();
}

void PooledInstanceBehaviour::OnActiveChanged(bool active) {
    engine::GameObject* go = gameObject();
    if (go && !go->IsDestroying()) go->SetActive(active);
}

void PooledInstanceBehaviour::CollectParts() {
    m_InstanceActives.clear();
    engine::GameObject* go = gameObject();
    if (!go) return;
    for (engine::Component* c : go->components()) {
        if (c->IsDestroying()) continue;
        if (auto* active = dynamic_cast<IPooledActive*>(c)) m_InstanceActives.push_back({engine::ObjRef<engine::Component>(c), active});
    }
    std::stable_sort(m_InstanceActives.begin(), m_InstanceActives.end(),
                     [](const Part& a, const Part& b) { return s_ActiveComparison(a.active, b.active); });
}

void PooledInstanceBehaviour::OnInstanceActiveChanged(bool active) {
    if (active) CollectParts();
    // A hook may collect again (a nested activation of this object), so walk a copy.
    std::vector<Part> parts = m_InstanceActives;
    for (const Part& part : parts) {
        if (!part.component) continue;
        if (active)
            part.active->OnActive();
        else
            part.active->OnInactive();
    }
    OnActiveChanged(active);
}

void PooledInstanceBehaviour::OnDestroy() {
    if (!m_OnDestroy) return;
    // The pool clears the callback while it runs; keep it alive until it returns.
    PooledDestroyCallback callback = m_OnDestroy;
    callback(gameObject());
}

}  // namespace Corvane::Addressable
