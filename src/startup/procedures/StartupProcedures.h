#pragma once
#include <string>

#include "framework/Startup.h"

namespace CV {

// Shows the engine's splash screen and goes on at once.
class LogoProcedure : public ProcedureBase {
public:
    ENGINE_TYPE_NAME("CV.LogoProcedure")
    engine::Routine Execute(GameManager& manager) override;
};

// Wipes what an older package left behind, initialises the content catalog, hands the
// content version to crash reports and asks for the audio manager.
class AddressableProcedure : public ProcedureBase {
public:
    ENGINE_TYPE_NAME("CV.AddressableProcedure")
    engine::Routine Execute(GameManager& manager) override;

    // Whether the recorded application version asks for a wipe of the persistent folder.
    static bool IsOverlayInstall(const std::string& recorded, const std::string& running);
    static void DetermineOverlayPackage();
    // Empties the persistent data folder but for "remoteabs" and the live "Log" folder.
    static void WipePersistentData();
};

void RegisterProcedureTypes();
// The chunk store for the scripts (CV.PreloadConfigs).
void RegisterProceduresLua();

}  // namespace CV
