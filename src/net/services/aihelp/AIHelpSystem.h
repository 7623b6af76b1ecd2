/*
 * Declares the support chat system and the startup object that carries its serialized settings.
 * The startup holds one app id per platform and picks one when it creates the system. The system
 * then serves callers through IAIHelpSystem and keeps whatever SDK callbacks touch in a separately
 * owned state.
 */
#pragma once
#include <memory>
#include <string>

#include "framework/Startup.h"
#include "framework/SystemBase.h"
#include "net/services/AIHelpManager.h"

namespace Quorv::AIHelp {

class AIHelpSystem : public CV::SystemBase, public IAIHelpSystem {
public:
    const char* GetTypeName() const override { return "Quorv.AIHelp.AIHelpSystem"; }

    std::string m_AppId;
    std::string m_AppKey;
    std::string m_AppDomain;
    bool m_EnableLog = false;

    AIHelpSystem();
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;

    bool isInitialized() const override;
    void Initialize() override;
    void StartUnreadMessageCountPolling(CountCallback callback) override;

private:
    // Shared with the SDK's threads; outlives the system, which marks it closed.
    struct Shared;
    // SDK callbacks hold weak pointers to this, so a callback that fires after the system is freed
    // finds nothing to lock and returns.
    std::shared_ptr<Shared> m_Shared;
    // One slot: a later StartUnreadMessageCountPolling call replaces the earlier callback. An
    // empty function stops delivery.
    CountCallback m_MessageCallback;
};

class AIHelpStartup : public CV::SystemStartup {
public:
    ENGINE_TYPE_NAME("Quorv.AIHelp.AIHelpStartup")
    std::string m_AndroidAppId;
    std::string m_iOSAppId;
    std::string m_WebAppId;
    std::string m_AppKey;
    std::string m_AppDomain;
    bool m_EnableLog = false;

    // The id of the running platform; empty on platforms without one.
    std::string appId() const;
    const std::string& appKey() const { return m_AppKey; }
    const std::string& appDomain() const { return m_AppDomain; }
    bool enableLog() const { return m_EnableLog; }

    void Deserialize(const nlohmann::json& data) override;
    CV::SystemBase* CreateSystem(CV::GameManager& manager) override;
};

}  // namespace Quorv::AIHelp
