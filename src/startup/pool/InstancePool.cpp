/*
 * Hands out instances of one template and takes them back, keeping returned ones idle for reuse.
 * ProvideInstance prefers an idle instance over a new copy and then activates it; ReleaseInstance
 * stores, deactivates and parks it under the holder; Update destroys idle ones over time. Each
 * idle entry keeps one template reference, which must be released exactly once when the entry
 * leaves. m_Instances and m_InstanceHashes describe the same idle set and have to change together.
 */
#include "startup/pool/InstancePool.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "startup/pool/ObjectKey.h"

namespace Corvane::Addressable {

using engine::GameObject;
using engine::content::InstantiationParameters;

// Shared by all pools as scratch space, so it must be empty again before other code can run.
std::vector<IPooledInstanceActive*> PooledInstanceProvider::InstancePool::s_CacheActives;

namespace {

bool Alive(const engine::Object* object) { return object && !object->IsDestroying(); }

std::string ExceptionText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

// A root object stays in its scene when unparented; passing it through a root of the active
// scene moves it there.
void MoveToActiveScene(GameObject* object) {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    if (!active || object->scene() == active) return;
    GameObject* carrier = GameObject::Create("PooledInstanceCarrier", active);
    // Both moves keep the world pose. The carrier is destroyed only after the object has left it,
    // or the object would go with it.
    object->transform()->SetParent(carrier->transform(), true);
    object->transform()->SetParent(nullptr, true);
    engine::Object::DestroyImmediate(carrier);
}

}  // namespace

// The destroy callback captures this pool, so leaders must be made to forget it through Detach
// before the pool goes away.
PooledInstanceProvider::InstancePool::InstancePool(engine::content::ResourceManager* resourceManager,
                                                   engine::content::TemplateHandle prefabHandle, engine::Transform* holder)
    : m_ResourceManager(resourceManager),
      m_PrefabHandle(std::move(prefabHandle)),
      m_Transform(holder),
      m_LastRefTime(engine::Time::unscaledTime()),
      m_OnDestroyAction([this](GameObject* object) { Inactivate(object); }) {}

PooledInstanceProvider::InstancePool::~InstancePool() = default;

// Higher priority sorts first. Equal priorities compare false both ways, and the stable sort then
// keeps their component order.
bool PooledInstanceProvider::InstancePool::s_ActiveComparison(const IPooledInstanceActive* a, const IPooledInstanceActive* b) {
    return PriorityOf(a) > PriorityOf(b);
}

bool PooledInstanceProvider::InstancePool::IsIdle(const GameObject* object) const {
    return object && m_InstanceHashes.contains(ObjectKey(object));
}

// Must run before the instance is moved under the holder, because the scene it came from is
// recorded here.
void PooledInstanceProvider::InstancePool::Put(GameObject* object) {
    m_LastRefTime = engine::Time::unscaledTime();
    m_Instances.push_back({engine::ObjRef<GameObject>(object), object->scene() == engine::SceneManager::DontDestroyOnLoadScene()});
}

bool PooledInstanceProvider::InstancePool::Get(GameObjectInstance& out) {
    m_LastRefTime = engine::Time::unscaledTime();
    while (!m_Instances.empty()) {
        GameObjectInstance entry = m_Instances.back();
        m_Instances.pop_back();
        // The key comes from the stored handle, not the object, so the entry of a destroyed
        // instance can still be found and erased.
        m_InstanceHashes.erase(ObjectKey(entry.instance.handle()));
        if (Alive(entry.instance.Get())) {
            out = entry;
            return true;
        }
        // Destroyed while idle: its reference goes back, nothing to hand out.
        ReleaseTemplateReference();
    }
    return false;
}

void PooledInstanceProvider::InstancePool::Place(GameObject* object, const GameObjectInstance& entry,
                                                 const InstantiationParameters& parameters) const {
    engine::Transform* t = object->transform();
    t->SetParent(parameters.parent, parameters.instantiateInWorldSpace);
    if (parameters.setPositionAndRotation) t->SetPositionAndRotation(parameters.position, parameters.rotation);
    if (!entry.isDontDestroy && !parameters.parent) MoveToActiveScene(object);
}

GameObject* PooledInstanceProvider::InstancePool::ProvideInstance(const InstantiationParameters& parameters) {
    GameObject* object = nullptr;
    GameObjectInstance entry;
    if (Get(entry)) {
        object = entry.instance.Get();
        // The new request brought a reference of its own; the one kept while idle goes back.
        ReleaseTemplateReference();
        Place(object, entry, parameters);
    } else {
        // A new copy uses the reference its request brought, so nothing is released on this path.
        auto source = m_PrefabHandle.Result();
        if (!source) return nullptr;
        object = parameters.Instantiate(*source);
        if (!object) return nullptr;
    }
    Activate(object);
    return object;
}

// Exceptions from the hooks are logged and not passed on, so ProvideInstance still returns the
// object.
void PooledInstanceProvider::InstancePool::Activate(GameObject* object) {
    try {
        s_CacheActives = object->GetComponents<IPooledInstanceActive>();
        std::stable_sort(s_CacheActives.begin(), s_CacheActives.end(), s_ActiveComparison);
        if (s_CacheActives.empty()) {
            object->SetActive(true);
        } else {
            // Out of the shared list before any hook runs: hooks may activate other instances.
            IPooledInstanceActive* leader = s_CacheActives.front();
            s_CacheActives.clear();
            // The raw pointer cannot tell whether its component died; the ObjRef beside it can,
            // and Inactivate checks that first.
            m_CacheInstanceActives[ObjectKey(object)] = {engine::ObjRef<engine::Component>(dynamic_cast<engine::Component*>(leader)), leader};
            // Set before the hook runs, so a part destroyed during its own activation can already
            // report it.
            leader->set_OnDestroy(m_OnDestroyAction);
            leader->OnInstanceActiveChanged(true);
        }
    } catch (...) {
        s_CacheActives.clear();
        engine::Debug::LogFormat(engine::LogType::Error, "Activating pooled instance {0} failed: {1}", object->name(),
                                 ExceptionText(std::current_exception()));
    }
    // Template scripts may answer; no client class does.
    if (Alive(object)) engine::SendMessage(*object, kInstanceActiveMessage, engine::SendMessageOptions::DontRequireReceiver);
}

void PooledInstanceProvider::InstancePool::Inactivate(GameObject* object) {
    // Key and name are taken up front, since the hooks below may destroy the object.
    std::uint64_t key = ObjectKey(object);
    std::string name = object ? object->name() : std::string("null");
    try {
        if (Alive(object)) engine::SendMessage(*object, kInstanceInactiveMessage, engine::SendMessageOptions::DontRequireReceiver);
        auto it = m_CacheInstanceActives.find(key);
        if (it != m_CacheInstanceActives.end()) {
            // Copied because a hook may change the map and invalidate the iterator.
            Leader leader = it->second;
            if (leader.component) {
                // Cleared before the hook, so destroying the part inside it does not call back
                // into Inactivate.
                leader.part->set_OnDestroy(nullptr);
                leader.part->OnInstanceActiveChanged(false);
            } else if (Alive(object)) {
                object->SetActive(false);
            }
        } else if (Alive(object)) {
            object->SetActive(false);
        }
    } catch (...) {
        engine::Debug::LogFormat(engine::LogType::Error, "Deactivating pooled instance {0} failed: {1}", name,
                                 ExceptionText(std::current_exception()));
    }
    // Erased by key and outside the try block, so a failing hook leaves no stale leader behind.
    m_CacheInstanceActives.erase(key);
}

void PooledInstanceProvider::InstancePool::ReleaseInstance(GameObject* object) {
    engine::Transform* holder = m_Transform.Get();
    if (!Alive(object) || !Alive(holder)) {
        ReleaseTemplateReference();
        PooledInstanceProvider::Destroy(object);
        return;
    }
    // A second return of an idle instance stops here; otherwise it would be stacked twice and
    // handed to two users.
    if (!m_InstanceHashes.insert(ObjectKey(object)).second) return;
    Put(object);
    Inactivate(object);
    // A deactivation hook may have destroyed it; the entry then gives its reference back later.
    if (Alive(object) && Alive(m_Transform.Get())) object->transform()->SetParent(m_Transform.Get(), false);
}

bool PooledInstanceProvider::InstancePool::Update(float releaseTime) {
    // Also keeps the division below from dividing by zero.
    if (m_Instances.empty()) return false;
    float now = engine::Time::unscaledTime();
    float count = static_cast<float>(m_Instances.size());
    // The more idle instances, the shorter the wait. With releaseTime 60 and four idle, one goes
    // after more than 15 seconds without use, the next after 20, then 30, then 60. The first test
    // also frees one when over 60 seconds have passed since the last release, even if the pool is
    // in steady use, but leaves a single idle instance alone.
    bool release = (m_Instances.size() > 1 && now - m_LastReleaseTime > releaseTime) || now - m_LastRefTime > releaseTime / count;
    if (release) {
        // Restarting the timer here spaces the releases out, at most one per call.
        m_LastRefTime = now;
        m_LastReleaseTime = now;
        GameObjectInstance entry = m_Instances.back();
        m_Instances.pop_back();
        ReleaseTemplateReference();
        m_InstanceHashes.erase(ObjectKey(entry.instance.handle()));
        PooledInstanceProvider::Destroy(entry.instance.Get());
    }
    return !m_Instances.empty();
}

void PooledInstanceProvider::InstancePool::DropIdle() {
    // One reference per entry, whether or not its object still lives; the objects themselves are
    // not destroyed here.
    for (std::size_t i = 0; i < m_Instances.size(); ++i) ReleaseTemplateReference();
    m_Instances.clear();
    m_InstanceHashes.clear();
}

void PooledInstanceProvider::InstancePool::Detach() {
    // Active instances stay alive and keep their references; they just stop reporting to this
    // pool.
    for (auto& [key, leader] : m_CacheInstanceActives)
        if (leader.component) leader.part->set_OnDestroy(nullptr);
    m_CacheInstanceActives.clear();
    // Destroyed before DropIdle empties the list that names them.
    for (const auto& entry : m_Instances) PooledInstanceProvider::Destroy(entry.instance.Get());
    DropIdle();
}

}  // namespace Corvane::Addressable
