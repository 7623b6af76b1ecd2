#pragma once
// Instances of loaded object templates are made and taken back by one instance provider,
// chosen by the runtime settings; the plain one instantiates and destroys.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/content/AsyncOperation.h"
#include "engine/content/GameObjectTemplate.h"
#include "engine/core/math/Math.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace engine::content {

class ResourceManager;

struct InstantiationParameters {
    Vector3 position = Vector3::zero;
    Quaternion rotation = Quaternion::identity;
    Transform* parent = nullptr;
    bool instantiateInWorldSpace = false;
    bool setPositionAndRotation = false;

    InstantiationParameters() = default;
    InstantiationParameters(Transform* p, bool worldSpace) : parent(p), instantiateInWorldSpace(worldSpace) {}
    InstantiationParameters(const Vector3& pos, const Quaternion& rot, Transform* p)
        : position(pos), rotation(rot), parent(p), setPositionAndRotation(true) {}

    GameObject* Instantiate(const GameObjectTemplate& source) const;
};

using TemplateHandle = AsyncOperationHandle<std::shared_ptr<GameObjectTemplate>>;

class IInstanceProvider {
public:
    virtual ~IInstanceProvider() = default;
    // Settings text from the runtime settings; the default does nothing and succeeds.
    virtual AsyncOperationHandle<> InitializeAsync(ResourceManager& rm, const std::string& id, const std::string& data);
    // The provider owns the one template reference the handle carries from now on.
    virtual GameObject* ProvideInstance(ResourceManager& rm, const TemplateHandle& templateHandle,
                                        const InstantiationParameters& parameters) = 0;
    virtual void ReleaseInstance(ResourceManager& rm, GameObject* instance) = 0;
};

class InstanceProvider final : public IInstanceProvider {
public:
    static constexpr const char* kTypeName = "engine.content.InstanceProvider";
    GameObject* ProvideInstance(ResourceManager& rm, const TemplateHandle& templateHandle,
                                const InstantiationParameters& parameters) override;
    void ReleaseInstance(ResourceManager& rm, GameObject* instance) override;

private:
    std::map<std::int64_t, TemplateHandle> m_InstanceToTemplate;
};

// Instance provider classes the runtime settings may name.
class InstanceProviderTypes {
public:
    using Factory = std::function<std::shared_ptr<IInstanceProvider>()>;
    static void Register(const std::string& typeName, Factory factory);
    static std::shared_ptr<IInstanceProvider> Create(const std::string& typeName);
};

}  // namespace engine::content
