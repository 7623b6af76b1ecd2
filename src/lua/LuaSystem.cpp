#include "lua/LuaSystem.h"

#include "engine/assets/AssetTypes.h"
#include "engine/assets/Serialized.h"
#include "engine/core/Guard.h"
#include "engine/lua/Binders.h"
#include "engine/lua/MathBindings.h"
#include "engine/core/Time.h"
#include "engine/luamodules/LuaModules.h"
#include "framework/events/MessengerEvents.h"
#include "framework/events/MessengerType.h"
#include "lua/LuaStartup.h"
#include "lua/loader/ILuaCustomLoader.h"
#include "lua/loader/LuaBaseLoader.h"
#include "lua/loader/LuaLoaderChain.h"

namespace CV::Lua {

ILuaCustomLoader* LuaManager::luaCustomLoader = nullptr;

void LuaStartup::Deserialize(const nlohmann::json& data) {
    SystemStartup::Deserialize(data);
    using engine::serialized::Read;
    Read(data, "m_LuaEncrypt", m_LuaEncrypt);
    Read(data, "m_AesKey", m_AesKey);
    Read(data, "m_AesIV", m_AesIV);
    Read(data, "m_PublicKey", m_PublicKey);
}

SystemBase* LuaStartup::CreateSystem(GameManager&) {
    auto* system = SystemBase::Create<LuaSystem>();
    system->Init(*this);
    return system;
}

LuaSystem::~LuaSystem() = default;

void LuaSystem::Init(const LuaStartup& startup) {
    m_LuaEncrypt = startup.m_LuaEncrypt;
    m_AesKey = startup.m_AesKey;
    m_AesIV = startup.m_AesIV;
    m_PublicKey = startup.m_PublicKey;
}

engine::lua::Table LuaSystem::global() const {
    return m_LuaEnv && m_LuaEnv->Alive() ? m_LuaEnv->Global() : engine::lua::Table();
}

engine::lua::Table LuaSystem::NewTable() {
    if (!m_LuaEnv || !m_LuaEnv->Alive()) throw std::runtime_error("the Lua environment does not exist");
    return m_LuaEnv->NewTable();
}

std::vector<engine::lua::Ref> LuaSystem::DoString(std::string_view chunk, std::string_view chunkName,
                                                  const engine::lua::Table& env) {
    if (!m_LuaEnv || !m_LuaEnv->Alive()) throw std::runtime_error("the Lua environment does not exist");
    return m_LuaEnv->DoString(chunk, chunkName, env);
}

namespace {
ILuaCustomLoader* CurrentStore() { return LuaManager::luaCustomLoader; }
}  // namespace

void LuaSystem::OnStart() {
    LuaManager::set_luaSystem(this);
    InitLuaEnv();
    RegisterSceneRelays();
    m_Started = true;
}

void LuaSystem::InitLuaEnv() {
    MessengerEvent<MessengerEventCallback>::Broadcast(MessengerType::ON_LUA_INIT_START);
    try {
        m_LuaEnv = std::make_unique<engine::lua::Env>();
        engine::lua::BindMath(*m_LuaEnv);
        engine::lua::Binders::ApplyAll(*m_LuaEnv);
        m_LuaEnv->AddNativeModule("rapidjson", &engine::luamodules::luaopen_rapidjson);
        m_LuaEnv->AddNativeModule("protobuf.c", &engine::luamodules::luaopen_protobuf_c);
        LuaLoader chain = BuildLoaderChain(m_LuaEncrypt, m_AesKey, m_AesIV, m_PublicKey, MakeLuaBaseLoader(&CurrentStore));
        m_LuaEnv->AddLoader([chain](std::string_view name) -> std::optional<engine::lua::Chunk> {
            auto bytes = chain(std::string(name));
            if (!bytes) return std::nullopt;
            return engine::lua::Chunk{std::move(*bytes), {}};
        });
        m_LuaEnv->SetReleaser([releaser = MakeLuaByteReleaser(&CurrentStore)](std::string_view name) {
            releaser(std::string(name));
        });
        m_LuaEnv->DoString("require 'main'", "chunk");
        m_UpdateAction = m_LuaEnv->GetFunction<void(float, int, float)>("LoopManager.update");
    } catch (...) {
        MessengerEvent<LuaInitEndCallback>::Broadcast(MessengerType::ON_LUA_INIT_END, std::current_exception());
        throw;
    }
    MessengerEvent<LuaInitEndCallback>::Broadcast(MessengerType::ON_LUA_INIT_END, std::exception_ptr());
}

namespace {
struct Relay {
    std::string_view busEvent;
    const char* luaMessage;
};
constexpr Relay kRelays[] = {
    {MessengerType::ON_EXIT_SCENE, "ON_EXIT_SCENE"},
    {MessengerType::ON_PRELOAD_SCENE, "ON_PRELOAD_SCENE"},
    {MessengerType::ON_PREENTER_SCEN, "BEFORE_ENTER_SCENE"},
    {MessengerType::ON_ENTER_SCENE, "ON_INTERNAL_ENTER_SCENE"},
    {MessengerType::ON_CLEAR_CACHE_SCENE, "ON_CLEAR_CACHE_SCENE"},
};
}  // namespace

void LuaSystem::RegisterSceneRelays() {
    for (const Relay& relay : kRelays) {
        const char* message = relay.luaMessage;
        SceneEventCallback handler(
            [this, message](std::string levelName, std::string bundleName) {
                DispatchMessage(message, levelName, bundleName);
            },
            engine::DelegateKey{this, reinterpret_cast<std::uintptr_t>(message), 0});
        MessengerEvent<SceneEventCallback>::AddListener(relay.busEvent, handler);
        m_Relays.emplace_back(std::string(relay.busEvent), handler.key());
    }
}

void LuaSystem::UnregisterSceneRelays() {
    for (auto& [event, key] : m_Relays) {
        SceneEventCallback handler([](std::string, std::string) {}, key);
        try {
            MessengerEvent<SceneEventCallback>::RemoveListener(event, handler);
        } catch (const std::exception& e) {
            engine::Debug::LogWarning(e.what());
        }
    }
    m_Relays.clear();
}

void LuaSystem::OnUpdate() {
    engine::Guarded([this] {
        if (m_LuaEnv) m_LuaEnv->Tick();
        if (m_UpdateAction)
            m_UpdateAction(engine::Time::time(), static_cast<int>(engine::Time::frameCount()), engine::Time::unscaledTime());
    });
}

void LuaSystem::OnReset() { DispatchMessage(kOnResetGame); }
void LuaSystem::OnFocus(bool hasFocus) { DispatchMessage(kOnFocusGame, hasFocus); }
void LuaSystem::OnPause(bool pauseStatus) { DispatchMessage(kOnPauseGame, pauseStatus); }
void LuaSystem::OnQuit() { DispatchMessage(kOnExitGame); }

void LuaSystem::OnDestroyed() {
    UnregisterSceneRelays();
    for (ILuaDispatchAction* action : std::vector<ILuaDispatchAction*>(m_Dispatches)) action->Release();
    m_Dispatches.clear();
    m_UpdateAction = {};
    for (auto& hook : s_DestroyHooks) engine::Guarded([&] { hook(*this); });
    if (m_LuaEnv) m_LuaEnv->Dispose();
    m_LuaEnv.reset();
    LuaManager::Release(this);
}

void LuaManager::set_luaSystem(ILuaSystem* system) { s_LuaSystem.Set(system); }

engine::lua::Table LuaManager::NewTable() { return s_LuaSystem.Get() ? s_LuaSystem.Get()->NewTable() : engine::lua::Table(); }
engine::lua::Table LuaManager::global() { return s_LuaSystem.Get() ? s_LuaSystem.Get()->global() : engine::lua::Table(); }
std::vector<engine::lua::Ref> LuaManager::DoString(std::string_view chunk, std::string_view chunkName,
                                                   const engine::lua::Table& env) {
    if (!s_LuaSystem.Get()) return {};
    return s_LuaSystem.Get()->DoString(chunk, chunkName, env);
}

void RegisterLuaTypes() {
    engine::AssetTypes::Register<LuaStartup, SystemStartup>();
    StartupAttribute::Register(LuaStartup::kTypeName, {10, false});
}

}  // namespace CV::Lua
