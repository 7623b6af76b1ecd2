#pragma once
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "framework/GameConfig.h"
#include "framework/GameState.h"

namespace CV {

class SystemBase;
class SystemStartup;
class ProcedureBase;

// The application object: reads the start configuration, wakes the systems that the
// start-up assets describe, runs the start-up procedures and fans the engine's calls out.
class GameManager final : public engine::Behaviour {
public:
    ENGINE_TYPE_NAME("CV.GameManager")
    using ResetCallback = engine::Delegate<engine::Routine()>;

    explicit GameManager(std::string settingsPath = "Startup") : m_SettingsPath(std::move(settingsPath)) {}

    static GameManager* Instance() { return s_Instance.Get(); }

    bool debug() const { return m_GameConfig.debug; }
    GameState state() const { return m_State; }
    const std::string& settingsPath() const { return m_SettingsPath; }
    const std::vector<SystemBase*>& systems() const { return m_Systems; }

    static void ResetGame();
    static void Quit();
    void Log(const std::string& message) const;

    static engine::ConcurrentEvent<bool> onApplicationFocus;
    static engine::ConcurrentEvent<bool> onApplicationPause;
    static engine::ConcurrentEvent<> onApplicationQuit;
    // The reset callbacks; the same callback may stand twice and then runs twice.
    static void AddResetCallback(ResetCallback callback);
    static bool RemoveResetCallback(const ResetCallback& callback);
    static const std::vector<ResetCallback>& resetCallbacks() { return s_ResetCallbacks; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnGUI() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool pauseStatus) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void InitGameConfig();
    void InitSettings();
    void InitStartups();
    void ChangeState(GameState state);
    engine::Routine StartSequence();
    engine::Routine DoReset();
    template <typename F>
    void FanOut(F&& call);

    GameConfig m_GameConfig;
    std::string m_SettingsPath;
    std::vector<SystemStartup*> m_SystemStartups;
    std::vector<SystemBase*> m_Systems;
    // Systems whose wake-up failed after they were built: never updated, disposed with the rest.
    std::vector<SystemBase*> m_FailedSystems;
    std::vector<ProcedureBase*> m_Procedures;
    GameState m_State = GameState::None;

    static inline engine::ObjRef<GameManager> s_Instance;
    static std::vector<ResetCallback> s_ResetCallbacks;
};

}  // namespace CV
