#pragma once
// The client's instance provider: released instances wait, inactive, in one pool per loaded
// template under a holder object that survives scene changes, and the next instantiation of
// that template takes one back. A release timer driven by the frame loop destroys idle
// instances one at a time; a flush destroys one of every pool at once. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/InstanceProvider.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Corvane::Addressable {

class PooledInstanceProviderBehaviour;

class PooledInstanceProvider final : public engine::content::IInstanceProvider {
public:
    static constexpr const char* kTypeName = "Corvane.Addressable.PooledInstanceProvider";
    static constexpr const char* kBehaviourName = "PooledInstanceProviderBehaviour";
    // Sent to the components of an instance after it was handed out, and before it is taken back.
    static constexpr const char* kInstanceActiveMessage = "OnInstanceActive";
    static constexpr const char* kInstanceInactiveMessage = "OnInstanceInactive";

    class InstancePool;
    class InstanceInitAsyncOp;

    PooledInstanceProvider();
    ~PooledInstanceProvider() override;
    PooledInstanceProvider(const PooledInstanceProvider&) = delete;
    PooledInstanceProvider& operator=(const PooledInstanceProvider&) = delete;

    engine::GameObject* ProvideInstance(engine::content::ResourceManager& rm, const engine::content::TemplateHandle& templateHandle,
                                        const engine::content::InstantiationParameters& parameters) override;
    // Takes an instance, or a tree holding instances, back. An object idle in a pool (a second
    // release) is left alone with a warning; an object this provider never handed out is
    // destroyed with a warning, after the instances inside it went back to their pools.
    void ReleaseInstance(engine::content::ResourceManager& rm, engine::GameObject* instance) override;
    // For callers that hold a reference: an instance destroyed meanwhile still gives its
    // template reference back.
    void ReleaseInstance(engine::content::ResourceManager& rm, const engine::ObjRef<engine::GameObject>& instance);

    // Reads the settings text and creates the driver object; always true.
    bool Initialize(const std::string& id, const std::string& data);
    engine::content::AsyncOperationHandle<> InitializeAsync(engine::content::ResourceManager& rm, const std::string& id,
                                                            const std::string& data) override;

    // One step of every pool's release timer; with flush each pool destroys one idle instance now.
    void ReleaseStep(bool flush);

    // Destroys at the end of the frame; at once when no player runs. Nothing for null or dying.
    static void Destroy(engine::Object* object);

    float releaseTime() const { return m_ReleaseTime; }
    PooledInstanceProviderBehaviour* behaviour() const;
    // Instances handed out and not yet released.
    std::size_t ActiveCount() const { return m_InstanceObjectToPrefabHandle.size(); }
    std::size_t IdleCount() const;
    std::size_t PoolCount() const { return m_InstanceObjectPools.size(); }
    // Idle in one of the pools, or inside the holder object.
    bool IsHeld(const engine::GameObject* object) const;

    // The driver object is going away: its idle instances go with it.
    void OnBehaviourDestroyed();

private:
    struct TemplateKey {
        const void* op = nullptr;
        int version = 0;
        auto operator<=>(const TemplateKey&) const = default;
    };
    static TemplateKey KeyOf(const engine::content::TemplateHandle& handle);

    InstancePool* FindPool(const engine::content::TemplateHandle& handle) const;
    void ReleaseLive(engine::GameObject* instance);
    void ReleaseDestroyed(std::uint64_t key, engine::GameObject* instance, const std::string& name);
    // Returns the recorded instances of the tree to their pools, deepest first; true when the
    // root itself was one of them.
    bool ReturnTree(engine::GameObject* root, std::vector<engine::ObjRef<engine::Transform>>& list);
    engine::Transform* HolderTransform() const;

    float m_ReleaseTime;
    engine::ObjRef<PooledInstanceProviderBehaviour> m_Behaviour;
    std::vector<engine::ObjRef<engine::Transform>> m_CachedChildren;
    int m_ReleaseDepth = 0;
    std::unordered_map<std::uint64_t, engine::content::TemplateHandle> m_InstanceObjectToPrefabHandle;
    std::map<TemplateKey, std::unique_ptr<InstancePool>> m_InstanceObjectPools;
};

}  // namespace Corvane::Addressable
