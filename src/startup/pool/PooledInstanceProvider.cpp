#include "startup/pool/PooledInstanceProvider.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "startup/pool/InstancePool.h"
#include "startup/pool/ObjectKey.h"
#include "startup/pool/PooledInstanceProviderBehaviour.h"
#include "startup/pool/PooledInstanceProviderSettings.h"

namespace Corvane::Addressable {

using engine::GameObject;
using engine::content::TemplateHandle;

namespace {

bool Alive(const engine::Object* object) { return object && !object->IsDestroying(); }

void WarnUnknown(const std::string& name) {
    engine::Debug::LogFormat(engine::LogType::Warning, "Releasing unknown GameObject {0} to PooledInstanceProvider.", name);
}

// Root first, depth first, inactive objects included.
void CollectTree(engine::Transform* t, std::vector<engine::ObjRef<engine::Transform>>& out) {
    out.emplace_back(t);
    for (engine::Transform* child : t->children()) CollectTree(child, out);
}

}  // namespace

PooledInstanceProvider::PooledInstanceProvider() : m_ReleaseTime(PooledInstanceProviderSettings::kDefaultReleaseTime) {}

PooledInstanceProvider::~PooledInstanceProvider() {
    for (auto& [key, pool] : m_InstanceObjectPools) pool->Detach();
    for (auto& [key, handle] : m_InstanceObjectToPrefabHandle) handle.Release();
    m_InstanceObjectToPrefabHandle.clear();
    if (PooledInstanceProviderBehaviour* driver = m_Behaviour.Get()) {
        driver->Init(nullptr);
        Destroy(driver->gameObject());
    }
}

void PooledInstanceProvider::Destroy(engine::Object* object) {
    if (!Alive(object)) return;
    if (engine::Player::Current())
        engine::Object::Destroy(object);
    else
        engine::Object::DestroyImmediate(object);
}

bool PooledInstanceProvider::Initialize(const std::string&, const std::string& data) {
    if (!data.empty()) {
        try {
            m_ReleaseTime = PooledInstanceProviderSettings::FromJson(data).releaseTime;
        } catch (const std::exception&) {
            engine::Debug::LogFormat(engine::LogType::Error, "Cannot get release time from json: {0}.", data);
        }
    }
    // A second initialisation keeps the driver it has: two would step the timers twice.
    if (m_Behaviour) return true;
    GameObject* go = GameObject::Create(kBehaviourName);
    auto* driver = go->AddComponent<PooledInstanceProviderBehaviour>();
    m_Behaviour = driver;
    driver->Init(this);
    return true;
}

PooledInstanceProvider::TemplateKey PooledInstanceProvider::KeyOf(const TemplateHandle& handle) {
    return {handle.InternalOp().get(), handle.InternalVersion()};
}

PooledInstanceProvider::InstancePool* PooledInstanceProvider::FindPool(const TemplateHandle& handle) const {
    auto it = m_InstanceObjectPools.find(KeyOf(handle));
    return it == m_InstanceObjectPools.end() ? nullptr : it->second.get();
}

PooledInstanceProviderBehaviour* PooledInstanceProvider::behaviour() const { return m_Behaviour.Get(); }

engine::Transform* PooledInstanceProvider::HolderTransform() const {
    PooledInstanceProviderBehaviour* driver = m_Behaviour.Get();
    return Alive(driver) ? driver->transform() : nullptr;
}

GameObject* PooledInstanceProvider::ProvideInstance(engine::content::ResourceManager& rm, const TemplateHandle& templateHandle,
                                                    const engine::content::InstantiationParameters& parameters) {
    InstancePool* pool = FindPool(templateHandle);
    if (!pool) {
        auto created = std::make_unique<InstancePool>(&rm, templateHandle, HolderTransform());
        pool = created.get();
        m_InstanceObjectPools.emplace(KeyOf(templateHandle), std::move(created));
    }
    GameObject* instance = pool->ProvideInstance(parameters);
    if (!instance) return nullptr;
    auto [it, added] = m_InstanceObjectToPrefabHandle.emplace(ObjectKey(instance), templateHandle);
    if (!added) {
        // Never expected: the same object handed out twice. The older reference goes back.
        engine::Debug::LogFormat(engine::LogType::Error, "PooledInstanceProvider handed out {0} twice.", instance->name());
        it->second.Release();
        it->second = templateHandle;
    }
    return instance;
}

bool PooledInstanceProvider::IsHeld(const GameObject* object) const {
    if (!object) return false;
    for (const auto& [key, pool] : m_InstanceObjectPools)
        if (pool->IsIdle(object)) return true;
    engine::Transform* holder = HolderTransform();
    return holder && object->transform()->IsChildOf(holder);
}

std::size_t PooledInstanceProvider::IdleCount() const {
    std::size_t count = 0;
    for (const auto& [key, pool] : m_InstanceObjectPools) count += pool->IdleCount();
    return count;
}

void PooledInstanceProvider::ReleaseInstance(engine::content::ResourceManager&, GameObject* instance) {
    if (!instance) {
        WarnUnknown("null");
        return;
    }
    if (instance->IsDestroying()) {
        ReleaseDestroyed(ObjectKey(instance), instance, instance->name());
        return;
    }
    ReleaseLive(instance);
}

void PooledInstanceProvider::ReleaseInstance(engine::content::ResourceManager& rm, const engine::ObjRef<GameObject>& instance) {
    if (GameObject* live = instance.Get()) {
        ReleaseInstance(rm, live);
        return;
    }
    ReleaseDestroyed(ObjectKey(instance.handle()), nullptr, "null");
}

void PooledInstanceProvider::ReleaseDestroyed(std::uint64_t key, GameObject* instance, const std::string& name) {
    auto it = m_InstanceObjectToPrefabHandle.find(key);
    if (it == m_InstanceObjectToPrefabHandle.end()) {
        WarnUnknown(name);
        return;
    }
    TemplateHandle handle = it->second;
    m_InstanceObjectToPrefabHandle.erase(it);
    if (InstancePool* pool = FindPool(handle))
        pool->ReleaseInstance(instance);
    else
        handle.Release();
}

void PooledInstanceProvider::ReleaseLive(GameObject* instance) {
    if (!m_InstanceObjectToPrefabHandle.contains(ObjectKey(instance)) && IsHeld(instance)) {
        engine::Debug::LogFormat(engine::LogType::Warning,
                                 "GameObject {0} is already idle in PooledInstanceProvider; the release is ignored.", instance->name());
        return;
    }
    engine::ObjRef<GameObject> root(instance);
    std::string name = instance->name();
    // A release from inside a hook of another release walks a list of its own.
    std::vector<engine::ObjRef<engine::Transform>> own;
    auto& list = m_ReleaseDepth == 0 ? m_CachedChildren : own;
    ++m_ReleaseDepth;
    list.clear();
    bool rootKnown = ReturnTree(instance, list);
    list.clear();
    --m_ReleaseDepth;
    if (rootKnown) return;
    WarnUnknown(name);
    Destroy(root.Get());
}

bool PooledInstanceProvider::ReturnTree(GameObject* root, std::vector<engine::ObjRef<engine::Transform>>& list) {
    CollectTree(root->transform(), list);
    bool rootKnown = false;
    for (std::size_t i = list.size(); i-- > 0;) {
        engine::Transform* t = list[i].Get();
        if (!t) continue;
        GameObject* go = t->gameObject();
        auto it = m_InstanceObjectToPrefabHandle.find(ObjectKey(go));
        if (it == m_InstanceObjectToPrefabHandle.end()) continue;
        TemplateHandle handle = it->second;
        m_InstanceObjectToPrefabHandle.erase(it);
        if (InstancePool* pool = FindPool(handle)) {
            if (i == 0) rootKnown = true;
            pool->ReleaseInstance(go);
        } else {
            handle.Release();
        }
    }
    return rootKnown;
}

void PooledInstanceProvider::ReleaseStep(bool flush) {
    float releaseTime = flush ? -1.0f : m_ReleaseTime;
    for (auto& [key, pool] : m_InstanceObjectPools) pool->Update(releaseTime);
}

void PooledInstanceProvider::OnBehaviourDestroyed() {
    for (auto& [key, pool] : m_InstanceObjectPools) pool->DropIdle();
}

}  // namespace Corvane::Addressable
