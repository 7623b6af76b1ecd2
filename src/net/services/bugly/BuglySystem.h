/*
 * Declares the crash report system, reached by the rest of the game through IBuglySystem, and the
 * startup object that deserializes its app ids and creates it. The system keeps no SDK pointer,
 * since its methods look the SDK up when called.
 */
#pragma once
#include <map>
#include <memory>
#include <string>

#include "framework/Startup.h"
#include "framework/SystemBase.h"
#include "net/services/BuglyManager.h"

namespace engine::sdk {
class CrashReportSdk;
}

namespace CV::Bugly {

class BuglySystem : public SystemBase, public IBuglySystem {
public:
    const char* GetTypeName() const override { return "CV.Bugly.BuglySystem"; }

    // Filled by BuglyStartup::CreateSystem after the object is constructed, so a constructor would
    // still see both ids empty.
    std::string m_AndroidAppId;
    std::string m_iOSAppId;

    void OnStart() override;
    void OnDestroyed() override;

    bool isInitialized() const override;
    void SetUserId(const std::string& userId) override;
    void SetScene(int sceneId) override;
    void SetUserData(const std::string& key, const std::string& value) override;

    // The extras map of a capture from the facts of now (main thread).
    using Extras = std::map<std::string, std::string>;
    // Static, so it can be called without a running system or an SDK.
    static Extras ReadExtras();
};

class BuglyStartup : public SystemStartup {
public:
    ENGINE_TYPE_NAME("CV.Bugly.BuglyStartup")
    std::string m_AndroidAppId;
    std::string m_iOSAppId;
    const std::string& androidAppId() const { return m_AndroidAppId; }
    const std::string& iosAppId() const { return m_iOSAppId; }

    void Deserialize(const nlohmann::json& data) override;
    SystemBase* CreateSystem(GameManager& manager) override;
};

}  // namespace CV::Bugly
