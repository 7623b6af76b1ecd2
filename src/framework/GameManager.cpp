#include "framework/GameManager.h"

#include <algorithm>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/assets/AtomicFile.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "framework/Startup.h"
#include "framework/SystemBase.h"
#include "framework/SystemSettings.h"
#include "framework/utility/PathUtility.h"
#include "engine/core/JsonText.h"

namespace CV {

engine::ConcurrentEvent<bool> GameManager::onApplicationFocus;
engine::ConcurrentEvent<bool> GameManager::onApplicationPause;
engine::ConcurrentEvent<> GameManager::onApplicationQuit;
std::vector<GameManager::ResetCallback> GameManager::s_ResetCallbacks;

void GameManager::Awake() {
    s_Instance = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    InitGameConfig();
    InitSettings();
    InitStartups();
    ChangeState(GameState::Awake);
}

void GameManager::InitGameConfig() {
    m_GameConfig.debug = engine::Application::isDebugBuild();
    std::filesystem::path file = PathUtility::GetPersistentDataPath(GameConfig::kExternalFileName);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::string text;
    nlohmann::json data;
    std::string error;
    if (engine::ReadFile(file, text)) data = engine::ParseJson(text, error);
    // A damaged file must not stop the client: the build's flag stands.
    if (data.is_discarded() || !data.is_object()) {
        engine::Debug::LogFormat(engine::LogType::Warning, "{0} is not a readable JSON object{1}; it is ignored", file.string(),
                                 error.empty() ? "" : " (" + error + ")");
        return;
    }
    if (auto it = data.find("debug"); it != data.end()) {
        if (it->is_boolean()) {
            m_GameConfig.debug = it->get<bool>();
        } else {
            engine::Debug::LogFormat(engine::LogType::Warning, "{0}: \"debug\" is not a bool; it is ignored", file.string());
        }
    }
}

void GameManager::InitSettings() {
    auto settings = engine::Resources::LoadAll<SystemSettings>(m_SettingsPath);
    if (settings.empty()) return;
    settings.front()->Apply();
    for (SystemSettings* s : settings) engine::Resources::UnloadAsset(s);
}

void GameManager::InitStartups() {
    std::vector<StartupBase*> startups = engine::Resources::LoadAll<StartupBase>(m_SettingsPath);
    std::sort(startups.begin(), startups.end(), StartupBase::startupComparer);
    for (StartupBase* startup : startups) {
        if (!m_GameConfig.debug && StartupAttribute::IsDebugOnly(startup->GetTypeName())) continue;
        if (auto* system = dynamic_cast<SystemStartup*>(startup)) {
            if (system->wakeupState() == GameState::None) continue;
            m_SystemStartups.push_back(system);
        } else if (auto* procedure = dynamic_cast<ProcedureBase*>(startup)) {
            m_Procedures.push_back(procedure);
        }
    }
}

void GameManager::ChangeState(GameState state) {
    m_State = state;
    std::size_t index = 0;
    while (index < m_SystemStartups.size()) {
        SystemStartup* startup = m_SystemStartups[index];
        SystemBase* system = nullptr;
        try {
            if (startup->Wakeup(*this, system)) {
                if (system && !system->IsDestroying()) m_Systems.push_back(system);
                m_SystemStartups.erase(m_SystemStartups.begin() + static_cast<std::ptrdiff_t>(index));
                engine::Resources::UnloadAsset(startup);
            } else {
                ++index;
            }
        } catch (const std::exception& e) {
            m_SystemStartups.erase(m_SystemStartups.begin() + static_cast<std::ptrdiff_t>(index));
            engine::Debug::LogFormat(engine::LogType::Error, "{0} wakeup error: {1}", startup->name(), e.what());
            if (system) m_FailedSystems.push_back(system);
        }
    }
}

void GameManager::Start() { StartCoroutine(StartSequence()); }

engine::Routine GameManager::StartSequence() {
    while (!m_Procedures.empty()) {
        ProcedureBase* procedure = m_Procedures.front();
        engine::Routine routine = procedure->Execute(*this);  // named: see the awaiter note in Routine.h
        co_await routine;
        m_Procedures.erase(m_Procedures.begin());
        engine::Resources::UnloadAsset(procedure);
    }
    ChangeState(GameState::Game);
}

template <typename F>
void GameManager::FanOut(F&& call) {
    for (std::size_t i = 0; i < m_Systems.size(); ++i) {
        SystemBase* system = m_Systems[i];
        engine::Guarded([&] { call(system); });
    }
}

void GameManager::Update() { FanOut([](SystemBase* s) { s->OnUpdate(); }); }
void GameManager::LateUpdate() { FanOut([](SystemBase* s) { s->OnLateUpdate(); }); }
void GameManager::FixedUpdate() { FanOut([](SystemBase* s) { s->OnFixedUpdate(); }); }
void GameManager::OnGUI() { FanOut([](SystemBase* s) { s->OnGUI(); }); }

void GameManager::OnApplicationFocus(bool hasFocus) {
    FanOut([hasFocus](SystemBase* s) { s->OnFocus(hasFocus); });
    onApplicationFocus.Invoke(hasFocus);
}

void GameManager::OnApplicationPause(bool pauseStatus) {
    FanOut([pauseStatus](SystemBase* s) { s->OnPause(pauseStatus); });
    onApplicationPause.Invoke(pauseStatus);
}

void GameManager::OnApplicationQuit() {
    FanOut([](SystemBase* s) { s->OnQuit(); });
    onApplicationQuit.Invoke();
}

void GameManager::OnDestroy() {
    for (std::size_t i = 0; i < m_Systems.size(); ++i) {
        SystemBase* system = m_Systems[i];
        engine::Guarded([system] { system->Dispose(); });
    }
    m_Systems.clear();
    for (SystemBase* system : m_FailedSystems) engine::Guarded([system] { system->Dispose(); });
    m_FailedSystems.clear();
    if (s_Instance.Get() == this) s_Instance.Reset();
}

void GameManager::ResetGame() {
    GameManager* manager = Instance();
    if (!manager) {
        engine::Debug::LogWarning("ResetGame called while no GameManager exists");
        return;
    }
    manager->StartCoroutine(manager->DoReset());
}

engine::Routine GameManager::DoReset() {
    for (std::size_t i = 0; i < m_Systems.size(); ++i)
        if (m_Systems[i]->state == GameState::Awake) {
            SystemBase* s = m_Systems[i];
            engine::Guarded([s] { s->OnReset(); });
        }
    // The live list: callbacks added meanwhile are seen, removed ones are not.
    for (std::size_t i = 0; i < s_ResetCallbacks.size(); ++i) {
        ResetCallback callback = s_ResetCallbacks[i];
        if (!callback) continue;
        engine::Routine routine;
        engine::Guarded([&] { routine = callback(); });
        if (routine.valid()) co_await routine;
    }
    for (std::size_t i = 0; i < m_Systems.size(); ++i)
        if (m_Systems[i]->state == GameState::Game) {
            SystemBase* s = m_Systems[i];
            engine::Guarded([s] { s->OnReset(); });
        }
}

void GameManager::Quit() { engine::Application::Quit(); }

void GameManager::Log(const std::string& message) const {
    if (debug()) engine::Debug::Log(message);
}

void GameManager::AddResetCallback(ResetCallback callback) { s_ResetCallbacks.push_back(std::move(callback)); }

bool GameManager::RemoveResetCallback(const ResetCallback& callback) {
    auto it = std::find(s_ResetCallbacks.begin(), s_ResetCallbacks.end(), callback);
    if (it == s_ResetCallbacks.end()) return false;
    s_ResetCallbacks.erase(it);
    return true;
}

}  // namespace CV
