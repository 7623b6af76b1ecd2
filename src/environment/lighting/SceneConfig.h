#pragma once
// Scene configs: components that write global shader values of the scene's look, the shared
// registry of enabled configs and the manager that rewrites them every frame.
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"

namespace VorelRP {

class SceneConfigBase : public engine::Behaviour {
public:
    // Writes the config's global shader values.
    virtual void UpdateSetting() {}
    const char* GetTypeName() const override { return "VorelRP.SceneConfigBase"; }
};

// The ordered list of registered configs, without duplicates.
class SceneConfigList {
public:
    using List = std::vector<engine::ObjRef<SceneConfigBase>>;
    // Made on first use.
    static SceneConfigList& instance();

    // Ignored when already listed.
    void Add(SceneConfigBase* config);
    // Only when listed.
    void Remove(SceneConfigBase* config);
    void Clear() { m_ConfigList.clear(); }
    List& Get() { return m_ConfigList; }
    bool Contains(const SceneConfigBase* config) const;

private:
    List m_ConfigList;
};

// Calls UpdateSetting on every registered config once per frame, in list order.
class SceneConfigManager : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("VorelRP.SceneConfigManager")
    // Set when enabled, cleared when destroyed (not when disabled).
    static SceneConfigManager* instance() { return s_Instance.Get(); }

protected:
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline engine::ObjRef<SceneConfigManager> s_Instance;
    SceneConfigList::List* m_ConfigList = nullptr;
};

}  // namespace VorelRP
