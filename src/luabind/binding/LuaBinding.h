#pragma once
// Gives a pooled object-template instance a Lua instance table (its metatable falls back to
// the class table that the binding's script module returns) and an optional Lua controller
// table, and calls their hooks. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/AsyncOperation.h"
#include "engine/lua/Table.h"
#include "luabind/binding/LuaBindingDependency.h"
#include "luabind/binding/LuaInjection.h"
#include "startup/pool/PooledInstanceBehaviour.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace CV::Lua {

using LuaTable = engine::lua::Table;
using LuaRef = engine::lua::Ref;

class LuaBinding : public Corvane::Addressable::PooledInstanceBehaviour {
public:
    static constexpr const char* kTypeName = "CV.Lua.LuaBinding";
    const char* GetTypeName() const override { return kTypeName; }

    static constexpr const char* ON_CTOR_FUNC_NAME = "ctor";
    static constexpr const char* ON_INIT_FUNC_NAME = "__onInit";
    static constexpr const char* ON_ACTIVE_CHANGED_FUNC_NAME = "__onActiveChanged";
    static constexpr const char* ON_DESTROY_FUNC_NAME = "__onDestroy";
    static constexpr const char* ON_ERROR_FUNC_NAME = "__onError";

    // Requests an instance of controller._address under parent; the controller is attached
    // when it arrives. A missing controller throws; other failures go to its "__onError".
    static void Create(const LuaRef& controller, engine::Transform* parent);

    // Attaches a controller unless one is attached.
    void Init(const LuaTable& controller, const LuaRef& address);
    // The one-time initialisation, descendants included.
    void Init() { InitBinding(true); }
    // Detaches the controller and gives the instance back.
    void Release();

    // The instance table, after the one-time initialisation (throws when the script fails).
    const LuaTable& Table();
    const LuaTable& Controller() const { return m_Controller; }
    // Changes whenever the controller is attached or detached.
    std::uint64_t ControllerVersion() const { return m_ControllerVersion; }
    const std::string& LuaScriptPath() const { return m_LuaScriptPath; }
    void set_LuaScriptPath(std::string path) { m_LuaScriptPath = std::move(path); }
    const LuaInjectionSets& Injections() const { return m_Injections; }
    LuaInjectionSets& Injections() { return m_Injections; }
    void set_Injections(LuaInjectionSets injections) { m_Injections = std::move(injections); }
    bool initialized() const { return m_Initialized; }
    bool hasTable() const { return static_cast<bool>(m_Table); }

    int priority() const override { return 10; }
    void OnActive() override { InitBinding(true); }
    void OnInactive() override { DetachController(); }

    // Records an asset loaded for a component, releasing the one it replaces.
    template <typename T>
    void AddDependenices(T* component, LuaBindingDependency asset) {
        AddDependency(component ? component->GetInstanceID() : 0, std::move(asset));
    }
    std::size_t dependencyCount() const { return m_Dependencies.size(); }

    void InitBinding(bool initAll);

    // Shows or hides an instance: by its root's canvas group, else by moving the tree to
    // the "Hidden" layer and back.
    static void SwitchVisible(engine::GameObject* instance, bool visible);
    // Requests still waiting for their instance.
    static std::size_t PendingRequests() { return s_CachedHandles.size(); }

    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const LuaBinding& source, const engine::content::CloneMap& map);

protected:
    void Awake() override;
    void Start() override { InitBinding(false); }
    void OnDestroy() override;

private:
    using HandleKey = std::pair<const void*, int>;
    struct CachedRequest {
        LuaTable controller;
        std::string address;
    };

    void InitTable();
    void DetachController();
    void AddDependency(std::int64_t componentId, LuaBindingDependency asset);
    static void OnInstantiated(const engine::content::AsyncOperationHandle<engine::ObjRef<engine::GameObject>>& handle);
    static void ReportError(const LuaTable& controller, const std::exception& error);
    static void Guard(const char* hook, const std::function<void()>& call);

    std::string m_LuaScriptPath;
    LuaInjectionSets m_Injections;

    LuaTable m_Table;
    bool m_Initialized = false;
    engine::lua::Function<void(const LuaTable&)> m_BindingInit;
    engine::lua::Function<void(const LuaTable&, bool)> m_BindingActiveChanged;
    engine::lua::Function<void(const LuaTable&)> m_BindingDestroy;
    engine::lua::Function<void(const LuaTable&, const LuaTable&, const LuaRef&)> m_ControllerInit;
    engine::lua::Function<void(const LuaTable&, const LuaTable&)> m_ControllerDestroy;
    LuaTable m_Controller;
    std::uint64_t m_ControllerVersion = 0;
    std::map<std::int64_t, LuaBindingDependency> m_Dependencies;

    static inline std::map<HandleKey, CachedRequest> s_CachedHandles;
    static inline std::map<std::int64_t, int> s_InstanceLayer;
    static inline std::vector<engine::Transform*> s_Transforms;
};

}  // namespace CV::Lua
