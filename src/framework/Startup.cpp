#include "framework/Startup.h"

#include "engine/assets/AssetTypes.h"
#include "engine/assets/Serialized.h"
#include "framework/GameManager.h"
#include "framework/SystemBase.h"

namespace CV {

void StartupBase::Deserialize(const nlohmann::json& data) { engine::serialized::Read(data, "m_Order", m_Order); }

void SystemStartup::Deserialize(const nlohmann::json& data) {
    StartupBase::Deserialize(data);
    engine::serialized::Read(data, "m_WakeupState", m_WakeupState);
}

void StartupAttribute::Register(const char* typeName, StartupAttribute attribute) {
    engine::AssetTypes::SetFlag(typeName, "StartupAttribute.debug", attribute.debug);
}

bool StartupAttribute::IsDebugOnly(const std::string& typeName) {
    return engine::AssetTypes::HasFlag(typeName, "StartupAttribute.debug");
}

bool SystemStartup::Wakeup(GameManager& manager, SystemBase*& system) {
    system = nullptr;
    if (m_WakeupState != manager.state()) return false;
    system = CreateSystem(manager);
    if (!system) return true;
    system->manager = &manager;
    system->state = m_WakeupState;
    system->OnStart();
    return true;
}

}  // namespace CV
