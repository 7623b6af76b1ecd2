#pragma once
// The idle instances of one loaded template: a stack (the last returned is taken first), the
// release timer, and the activation walk over the instance's leading part.
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/content/InstanceProvider.h"
#include "engine/core/Object.h"
#include "startup/pool/PooledActive.h"
#include "startup/pool/PooledInstanceProvider.h"

namespace engine {
class Component;
}

namespace Corvane::Addressable {

class PooledInstanceProvider::InstancePool {
public:
    struct GameObjectInstance {
        engine::ObjRef<engine::GameObject> instance;
        bool isDontDestroy = false;
    };

    InstancePool(engine::content::ResourceManager* resourceManager, engine::content::TemplateHandle prefabHandle,
                 engine::Transform* holder);
    ~InstancePool();
    InstancePool(const InstancePool&) = delete;
    InstancePool& operator=(const InstancePool&) = delete;

    // An idle instance placed by the parameters, else a new copy of the template; null when
    // the template is not loaded.
    engine::GameObject* ProvideInstance(const engine::content::InstantiationParameters& parameters);
    // Takes an instance back; a missing instance or holder releases the reference and destroys.
    void ReleaseInstance(engine::GameObject* object);
    // One timer step; true while idle instances remain.
    bool Update(float releaseTime);
    void Inactivate(engine::GameObject* object);

    bool IsIdle(const engine::GameObject* object) const;
    std::size_t IdleCount() const { return m_Instances.size(); }
    void ReleaseTemplateReference() const { m_PrefabHandle.Release(); }
    // The holder went away with the idle instances inside it.
    void DropIdle();
    // The provider goes away: active leaders forget this pool, idle instances are given up.
    void Detach();

    static bool s_ActiveComparison(const IPooledInstanceActive* a, const IPooledInstanceActive* b);

private:
    struct Leader {
        engine::ObjRef<engine::Component> component;
        IPooledInstanceActive* part = nullptr;
    };

    void Put(engine::GameObject* object);
    // The top living entry; dead ones on the way give their reference back.
    bool Get(GameObjectInstance& out);
    void Place(engine::GameObject* object, const GameObjectInstance& entry,
               const engine::content::InstantiationParameters& parameters) const;
    void Activate(engine::GameObject* object);

    engine::content::ResourceManager* m_ResourceManager;
    engine::content::TemplateHandle m_PrefabHandle;
    engine::ObjRef<engine::Transform> m_Transform;
    std::unordered_set<std::uint64_t> m_InstanceHashes;
    std::vector<GameObjectInstance> m_Instances;
    float m_LastRefTime;
    float m_LastReleaseTime = 0.0f;
    PooledDestroyCallback m_OnDestroyAction;
    std::unordered_map<std::uint64_t, Leader> m_CacheInstanceActives;

    static std::vector<IPooledInstanceActive*> s_CacheActives;
};

}  // namespace Corvane::Addressable
