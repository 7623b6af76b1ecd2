#include "framework/FrameworkTypes.h"

#include "engine/assets/AssetTypes.h"
#include "framework/Startup.h"
#include "framework/SystemSettings.h"
#include "framework/fps/FrameRateCounter.h"
#include "framework/log/LogSystem.h"

namespace CV {

void RegisterFrameworkTypes() {
    using engine::AssetTypes;
    AssetTypes::RegisterAbstract<engine::ScriptableObject>();
    AssetTypes::Register<SystemSettings, engine::ScriptableObject>();
    AssetTypes::RegisterAbstract<StartupBase, engine::ScriptableObject>();
    AssetTypes::RegisterAbstract<SystemStartup, StartupBase>();
    AssetTypes::RegisterAbstract<ProcedureBase, StartupBase>();
    Log::RegisterLogTypes();
    FrameRateCounter::RegisterFrameRateCounterTypes();
    RegisterFrameworkLua();
}

}  // namespace CV
