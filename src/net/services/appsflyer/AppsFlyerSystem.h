/*
 * Declares the attribution system and the startup object that configures it. The developer key
 * travels from the serialized data to the startup and from there to the system.
 */
#pragma once
#include <string>

#include "framework/Startup.h"
#include "framework/SystemBase.h"

namespace Quorv::AppsFlyerSDK {

class AppsFlyerSystem : public CV::SystemBase {
public:
    const char* GetTypeName() const override { return "Quorv.AppsFlyerSDK.AppsFlyerSystem"; }
    // Copied in by AppsFlyerStartup::CreateSystem and read in OnStart, so it must be set before
    // the system starts.
    std::string m_DevKey;
    void OnStart() override;
};

class AppsFlyerStartup : public CV::SystemStartup {
public:
    ENGINE_TYPE_NAME("Quorv.AppsFlyerSDK.AppsFlyerStartup")
    std::string m_DevKey;
    const std::string& devKey() const { return m_DevKey; }

    void Deserialize(const nlohmann::json& data) override;
    CV::SystemBase* CreateSystem(CV::GameManager& manager) override;
};

}  // namespace Quorv::AppsFlyerSDK
