#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/lua/Env.h"
#include "framework/SystemBase.h"
#include "framework/SystemFacade.h"
#include "lua/LuaDispatchAction.h"
#include "lua/loader/LuaChunkFormat.h"

namespace CV::Lua {

class LuaStartup;
class ILuaCustomLoader;

class ILuaSystem {
public:
    virtual ~ILuaSystem() = default;
    virtual engine::lua::Table global() const = 0;
    virtual engine::lua::Table NewTable() = 0;
    virtual std::vector<engine::lua::Ref> DoString(std::string_view chunk, std::string_view chunkName,
                                                   const engine::lua::Table& env) = 0;
    virtual engine::lua::Env* luaEnv() = 0;
    virtual void DisposeSystem() = 0;
};

// The host of the one Lua environment: runs "main", calls "LoopManager.update" once per
// frame and delivers the client's messages to "Event.dispatch".
class LuaSystem : public SystemBase, public ILuaSystem {
public:
    static constexpr const char* kOnResetGame = "ON_RESET_GAME";
    static constexpr const char* kOnFocusGame = "ON_FOCUS_GAME";
    static constexpr const char* kOnPauseGame = "ON_PAUSE_GAME";
    static constexpr const char* kOnExitGame = "ON_EXIT_GAME";

    const char* GetTypeName() const override { return "CV.Lua.LuaSystem"; }
    ~LuaSystem() override;

    void Init(const LuaStartup& startup);

    engine::lua::Table global() const override;
    engine::lua::Table NewTable() override;
    std::vector<engine::lua::Ref> DoString(std::string_view chunk, std::string_view chunkName,
                                           const engine::lua::Table& env) override;
    engine::lua::Env* luaEnv() override { return m_LuaEnv.get(); }
    void DisposeSystem() override { Dispose(); }

    template <typename... Ts>
    void DispatchMessage(std::string_view name, const Ts&... values);

    void OnStart() override;
    void OnUpdate() override;
    void OnReset() override;
    void OnFocus(bool hasFocus) override;
    void OnPause(bool pauseStatus) override;
    void OnQuit() override;
    void OnDestroyed() override;

    bool started() const { return m_Started; }

    // Run at destruction before the environment closes (the binding pool releases its class tables).
    static void AddDestroyHook(std::function<void(LuaSystem&)> hook) { s_DestroyHooks.push_back(std::move(hook)); }


private:
    void InitLuaEnv();
    void RegisterSceneRelays();
    void UnregisterSceneRelays();

    std::unique_ptr<engine::lua::Env> m_LuaEnv;
    bool m_LuaEncrypt = false;
    std::string m_AesKey, m_AesIV, m_PublicKey;
    engine::lua::Function<void(float, int, float)> m_UpdateAction;
    std::vector<ILuaDispatchAction*> m_Dispatches;
    bool m_Started = false;
    std::vector<std::pair<std::string, engine::DelegateKey>> m_Relays;
    static inline std::vector<std::function<void(LuaSystem&)>> s_DestroyHooks;
};

// Static facade of the Lua host; every operation does nothing while no system is set.
class LuaManager {
public:
    static constexpr std::string_view kLuaCryptFlag = CV::Lua::kLuaCryptFlag;

    static ILuaSystem* luaSystem() { return s_LuaSystem.Get(); }
    // Another system replaces (and disposes) the current one; the same one changes nothing.
    static void set_luaSystem(ILuaSystem* system);
    // Clears the facade only while it still points at `system`.
    static void Release(ILuaSystem* system) { s_LuaSystem.Release(system); }

    static ILuaCustomLoader* luaCustomLoader;

    static engine::lua::Table NewTable();
    static engine::lua::Table global();
    static std::vector<engine::lua::Ref> DoString(std::string_view chunk, std::string_view chunkName,
                                                  const engine::lua::Table& env = engine::lua::Table());

    template <typename... Ts>
    static void DispatchMessage(std::string_view name, const Ts&... values) {
        if (auto* system = dynamic_cast<LuaSystem*>(s_LuaSystem.Get())) system->DispatchMessage(name, values...);
    }

private:
    static inline SystemFacade<ILuaSystem> s_LuaSystem;
};

template <typename... Ts>
void LuaSystem::DispatchMessage(std::string_view name, const Ts&... values) {
    LuaDispatchAction<Ts...>* action = nullptr;
    try {
        if (!m_LuaEnv || !m_LuaEnv->Alive()) throw std::runtime_error("the Lua environment does not exist");
        action = LuaDispatchAction<Ts...>::Get(*m_LuaEnv, m_Dispatches);
    } catch (const std::exception& e) {
        engine::Debug::LogError(e.what());
        return;
    }
    try {
        action->Invoke(name, values...);
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
}

void RegisterLuaTypes();

}  // namespace CV::Lua
