/*
 * Makes instances from loaded templates and pairs each one with the template handle it came from,
 * so that releasing the instance also gives back that reference. The pairing is keyed by instance
 * ID. A separate mutex-guarded table maps type names to provider factories.
 */
#include "engine/content/InstanceProvider.h"

#include <mutex>

#include "engine/content/ResourceManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::content {

GameObject* InstantiationParameters::Instantiate(const GameObjectTemplate& source) const {
    // The content:: prefix is needed, as plain Instantiate would find this member. The pose is set
    // after the tree has been built and activated, so it replaces the root's pose from the
    // template.
    GameObject* go = content::Instantiate(source, parent, instantiateInWorldSpace);
    if (go && setPositionAndRotation) go->transform()->SetPositionAndRotation(position, rotation);
    return go;
}

AsyncOperationHandle<> IInstanceProvider::InitializeAsync(ResourceManager& rm, const std::string&, const std::string&) {
    return rm.CreateCompletedOperation(std::any(true), true);
}

GameObject* InstanceProvider::ProvideInstance(ResourceManager&, const TemplateHandle& templateHandle,
                                              const InstantiationParameters& parameters) {
    auto source = templateHandle.Result();
    if (!source) return nullptr;
    GameObject* go = parameters.Instantiate(*source);
    if (go) m_InstanceToTemplate[go->GetInstanceID()] = templateHandle;
    return go;
}

void InstanceProvider::ReleaseInstance(ResourceManager&, GameObject* instance) {
    if (!instance) return;
    auto it = m_InstanceToTemplate.find(instance->GetInstanceID());
    if (it == m_InstanceToTemplate.end()) {
        Debug::LogFormat(LogType::Warning, "Releasing unknown GameObject {0} to InstanceProvider.", instance->name());
    } else {
        // Erasing the entry with the release keeps one reference from being given back twice. An
        // unknown instance is still destroyed below, just without a template to release.
        it->second.Release();
        m_InstanceToTemplate.erase(it);
    }
    Object::Destroy(instance);
}

namespace {
std::mutex s_Mutex;
std::map<std::string, InstanceProviderTypes::Factory>& Factories() {
    static std::map<std::string, InstanceProviderTypes::Factory> s_Factories = {
        {InstanceProvider::kTypeName, [] { return std::make_shared<InstanceProvider>(); }}};
    return s_Factories;
}
}  // namespace

void InstanceProviderTypes::Register(const std::string& typeName, Factory factory) {
    std::lock_guard lock(s_Mutex);
    Factories()[typeName] = std::move(factory);
}

std::shared_ptr<IInstanceProvider> InstanceProviderTypes::Create(const std::string& typeName) {
    // The factory is copied under the lock and called after it, so a factory may itself use
    // Register or Create without locking s_Mutex twice. An unregistered name leaves it empty and
    // gives null.
    Factory factory;
    {
        std::lock_guard lock(s_Mutex);
        if (auto it = Factories().find(typeName); it != Factories().end()) factory = it->second;
    }
    return factory ? factory() : nullptr;
}

}  // namespace engine::content
