#pragma once
#include <string>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Routine.h"
#include "framework/GameState.h"

namespace CV {

class GameManager;
class SystemBase;

// Base of every start-up asset.
class StartupBase : public engine::ScriptableObject {
public:
    ENGINE_TYPE_NAME("CV.StartupBase")
    int m_Order = 0;
    int order() const { return m_Order; }

    void Deserialize(const nlohmann::json& data) override;

    struct StartupComparer {
        bool operator()(const StartupBase* a, const StartupBase* b) const { return a->m_Order < b->m_Order; }
    };
    static constexpr StartupComparer startupComparer{};
};

// Class marker of startup classes. Only `debug` is read at run time: such a startup is
// loaded only when the debug switch is on. Subclasses inherit the marker.
struct StartupAttribute {
    int order = 0;
    bool debug = false;
    static void Register(const char* typeName, StartupAttribute attribute);
    static bool IsDebugOnly(const std::string& typeName);
};

// A startup that creates a long-lived system in its wake-up state.
class SystemStartup : public StartupBase {
public:
    ENGINE_TYPE_NAME("CV.SystemStartup")
    GameState m_WakeupState = GameState::None;
    GameState wakeupState() const { return m_WakeupState; }

    void Deserialize(const nlohmann::json& data) override;

    // Builds the system and copies its settings into it; may return null.
    virtual SystemBase* CreateSystem(GameManager& manager) = 0;

    // True when the startup is done with; `system` is set as soon as it exists, also when
    // a later step throws.
    bool Wakeup(GameManager& manager, SystemBase*& system);
};

// A start-up step, run once by the start sequence.
class ProcedureBase : public StartupBase {
public:
    ENGINE_TYPE_NAME("CV.ProcedureBase")
    virtual engine::Routine Execute(GameManager& manager) = 0;
};

}  // namespace CV
