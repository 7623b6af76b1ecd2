#pragma once
// Places one instance of a referenced template under itself through the content system and
// reports it through its completion event. A new key while an instance is being made waits
// for that one, then replaces it.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/AsyncOperation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

namespace engine::content {
class CloneMap;
class TemplateResolver;
}  // namespace engine::content

namespace CV {

// One argument: the placed instance.
class AssetInstantiateCompletedEvent : public engine::Event<engine::GameObject*> {};

class AssetInstantiator : public engine::Behaviour {
public:
    static constexpr const char* kTypeName = "CV.AssetInstantiator";
    const char* GetTypeName() const override { return kTypeName; }

    using InstanceHandle = engine::content::AsyncOperationHandle<engine::ObjRef<engine::GameObject>>;

    // The template's address; empty for none.
    virtual const std::string& Reference() const { return m_Reference; }
    virtual void set_Reference(std::string value) { m_Reference = std::move(value); }
    bool LoadOnAwake() const { return m_LoadOnAwake; }
    void set_LoadOnAwake(bool value) { m_LoadOnAwake = value; }
    AssetInstantiateCompletedEvent& CompleteCallbck() { return m_CompleteCallback; }

    void LoadAsync(const std::string& key);
    bool IsValid() const;
    void Unload();

    // The instance shown, or null.
    engine::GameObject* instance() const;
    bool isDone() const { return m_IsDone; }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const AssetInstantiator& source, const engine::content::CloneMap& map);

protected:
    virtual void OnComplete(engine::GameObject* instance);
    virtual void OnFailed() {}
    virtual void OnUnloaded() {}
    void OnDisable() override;
    void Awake() override;
    void OnEnable() override;

private:
    void OnLoadComplete(const InstanceHandle& handle);
    std::string StartKey() const { return m_CacheKey ? *m_CacheKey : Reference(); }

    std::string m_Reference;
    bool m_LoadOnAwake = true;
    AssetInstantiateCompletedEvent m_CompleteCallback;
    std::optional<std::string> m_CacheKey;
    std::optional<std::string> m_CurrentKey;
    InstanceHandle m_Handle;
    bool m_IsDone = true;
};

}  // namespace CV
