#pragma once
// Boundary of the Firebase SDK: dependency check, messaging and analytics.
#include <functional>
#include <memory>
#include <string>

#include "engine/sdk/SdkCommon.h"

namespace engine::sdk {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

// The SDK's application object.
struct FirebaseApp {
    std::string name;
};

class FirebaseSdk {
public:
    // Answers arrive on a thread of the SDK.
    using DependencyCallback = std::function<void(DependencyStatus)>;
    using TokenCallback = std::function<void(const std::string& token)>;

    virtual ~FirebaseSdk() = default;
    virtual void CheckAndFixDependenciesAsync(DependencyCallback callback) = 0;
    virtual std::shared_ptr<FirebaseApp> DefaultInstance() = 0;
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    // The messaging token-received event; the SDK keeps the handler until RemoveTokenReceived.
    virtual int AddTokenReceived(TokenCallback handler) = 0;
    virtual void RemoveTokenReceived(int id) = 0;
    virtual void GetTokenAsync(TokenCallback callback) = 0;
    virtual void LogEvent(const std::string& name) = 0;

    static std::shared_ptr<FirebaseSdk> Instance() { return SdkSlot<FirebaseSdk>::Get(); }
    static void SetInstance(std::shared_ptr<FirebaseSdk> sdk) { SdkSlot<FirebaseSdk>::Set(std::move(sdk)); }
};

// Keeps every call and answers from its own thread: the configured dependency status; the
// token through the event and the request (so it arrives twice). Tokens are never recorded.
class RecordingFirebaseSdk : public FirebaseSdk {
public:
    DependencyStatus status = DependencyStatus::Available;
    // Empty: a fresh random token.
    std::string token;

    void CheckAndFixDependenciesAsync(DependencyCallback callback) override;
    std::shared_ptr<FirebaseApp> DefaultInstance() override;
    void SetTokenRegistrationOnInitEnabled(bool enabled) override;
    void SetAnalyticsCollectionEnabled(bool enabled) override;
    int AddTokenReceived(TokenCallback handler) override;
    void RemoveTokenReceived(int id) override;
    void GetTokenAsync(TokenCallback callback) override;
    void LogEvent(const std::string& name) override;

    // Raises the token-received event from the answer thread.
    void RaiseTokenReceived(const std::string& value);
    std::string currentToken();
    void Drain() { m_Thread.Drain(); }

    CallRecord record;

private:
    void RaiseTokenReceivedNow();
    std::mutex m_Lock;
    int m_NextId = 1;
    std::vector<std::pair<int, TokenCallback>> m_TokenHandlers;
    std::shared_ptr<FirebaseApp> m_App;
    AnswerThread m_Thread;
};

}  // namespace engine::sdk
