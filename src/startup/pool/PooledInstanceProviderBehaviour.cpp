#include "startup/pool/PooledInstanceProviderBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "startup/pool/PooledInstanceProvider.h"

namespace Corvane::Addressable {

PooledInstanceProviderBehaviour::~PooledInstanceProviderBehaviour() { std::erase(s_AllBehaviours, this); }

void PooledInstanceProviderBehaviour::Init(PooledInstanceProvider* provider) {
    m_Provider = provider;
    if (!provider || m_Listed) return;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    s_AllBehaviours.push_back(this);
    m_Listed = true;
}

void PooledInstanceProviderBehaviour::Flush() {
    // Destruction is deferred, so the list cannot change under the walk; copy it all the same.
    std::vector<PooledInstanceProviderBehaviour*> drivers = s_AllBehaviours;
    for (PooledInstanceProviderBehaviour* driver : drivers) driver->FlushInternal();
}

void PooledInstanceProviderBehaviour::FlushInternal() {
    if (m_Provider) m_Provider->ReleaseStep(true);
}

void PooledInstanceProviderBehaviour::Update() {
    if (m_Provider) m_Provider->ReleaseStep(false);
}

void PooledInstanceProviderBehaviour::OnDestroy() {
    std::erase(s_AllBehaviours, this);
    m_Listed = false;
    if (!m_Provider) return;
    m_Provider->ReleaseStep(true);
    m_Provider->OnBehaviourDestroyed();
    m_Provider = nullptr;
    // Only this component went: the idle instances left in its object belong to no pool now.
    PooledInstanceProvider::Destroy(gameObject());
}

}  // namespace Corvane::Addressable
