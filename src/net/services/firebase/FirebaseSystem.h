#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/device/GameActivity.h"
#include "framework/Startup.h"
#include "framework/SystemBase.h"
#include "net/services/firebase/FirebaseManager.h"

namespace Quorv::Firebase {

// The activity's sign-in answers, handed to the system's main-thread queue. It holds the
// queue, not the system: answers after the system is gone are dropped.
class FirebaseJavaBridge : public engine::device::OnLogInCallback {
public:
    static constexpr const char* k_AndroidLoginCallbackClassName = engine::device::OnLogInCallback::kClassName;
    explicit FirebaseJavaBridge(std::weak_ptr<CV::MainThreadQueue> system) : m_System(std::move(system)) {}

    void OnSuccess(const engine::device::ActivityUser& user) override;
    void OnCancel() override;
    void OnError(const engine::device::ActivityError& error) override;

private:
    void Hand(std::shared_ptr<FirebaseSDKUser> user, std::optional<std::string> error);
    std::weak_ptr<CV::MainThreadQueue> m_System;
};

class NotificationPermissionCallback : public engine::device::OnPermissionCallback {
public:
    engine::ConcurrentEvent<> OnGranted;
    engine::ConcurrentEvent<> OnDenied;
    engine::ConcurrentEvent<> OnIgnored;

    void onGranted() override { OnGranted.Invoke(); }
    void onDenied() override { OnDenied.Invoke(); }
    void onIgnored() override { OnIgnored.Invoke(); }
};

class FirebaseSystem : public CV::SystemBaseWithMainThread, public IFirebaseSystem {
public:
    const char* GetTypeName() const override { return "Quorv.Firebase.FirebaseSystem"; }

    static constexpr const char* DontAskPermissionTag = "FIREBASE_DONT_ASK_PERMISSION";
    static constexpr const char* ANONYMOUS_USER_ID = "ANONYMOUS_USER_ID";

    void OnStart() override;
    void OnDestroyed() override;

    std::shared_ptr<engine::sdk::FirebaseApp> App() const override { return m_App; }
    void LogInGoogle(bool needLogOut) override;
    void LogInFacebook(bool needLogOut) override;
    void LogInAnonymously() override;
    std::string NewAnonymousGuid() override;
    void ResetAnonymousUser() override;
    bool UpdateAnonymousUser(const std::string& uid) override;
    void LogFacebookEvent(const std::string& eventName, const Parameters& parameters) override;
    void LogEvent(const std::string& eventName, const Parameters& parameters) override;

    // The JSON object text of the parameters' values as strings; empty for no parameters.
    static std::string FacebookParameters(const Parameters& parameters);

private:
    void InitMessaging();
    void InitMessagingInternal();
    // The stored GUID after moving a plain leftover into protected storage; none when no
    // valid GUID is stored. `storeOk` is false when protected storage cannot be used.
    std::optional<std::string> ReadAnonymousGuid(bool& storeOk);

    std::shared_ptr<engine::sdk::FirebaseApp> m_App;
    std::shared_ptr<NotificationPermissionCallback> m_Permission;
    bool m_MessagingStarted = false;
    int m_TokenSubscription = 0;
};

class FirebaseStartup : public CV::SystemStartup {
public:
    ENGINE_TYPE_NAME("Quorv.Firebase.FirebaseStartup")
    CV::SystemBase* CreateSystem(CV::GameManager& manager) override;
};

}  // namespace Quorv::Firebase
