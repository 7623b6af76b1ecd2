#pragma once
// The game's platform activity: the methods the client calls on it by name, and the proxy
// interfaces through which it answers. Answers may come from any thread.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

#include "engine/core/math/RectInt.h"
#include "engine/sdk/SdkCommon.h"

namespace engine::device {

// A signed-in account as the activity hands it over.
struct ActivityUser {
    std::string providerId;
    std::string token;
    std::string userId;
    const std::string& getProviderId() const { return providerId; }
    const std::string& getToken() const { return token; }
    const std::string& getUserId() const { return userId; }
};

struct ActivityError {
    std::string message;
    const std::string& getMessage() const { return message; }
};

class OnLogInCallback {
public:
    static constexpr const char* kClassName = "com.brontavel.zel.OnLogInCallback";
    virtual ~OnLogInCallback() = default;
    virtual void OnSuccess(const ActivityUser& user) = 0;
    virtual void OnCancel() = 0;
    virtual void OnError(const ActivityError& error) = 0;
};

class OnPermissionCallback {
public:
    static constexpr const char* kClassName = "com.brontavel.zel.OnPermissionCallback";
    virtual ~OnPermissionCallback() = default;
    virtual void onGranted() = 0;
    virtual void onDenied() = 0;
    virtual void onIgnored() = 0;
};

// A failed call across the Java bridge (the Java exception's text).
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A sticky broadcast as a receiver registration hands it back: its action and int extras.
struct BroadcastIntent {
    static constexpr const char* kBatteryChanged = "android.intent.action.BATTERY_CHANGED";
    std::string action;
    std::map<std::string, int> intExtras;
    int getIntExtra(const std::string& name, int defaultValue) const {
        auto it = intExtras.find(name);
        return it == intExtras.end() ? defaultValue : it->second;
    }
};

class GameActivity {
public:
    virtual ~GameActivity() = default;
    virtual void setLogInCallback(std::shared_ptr<OnLogInCallback> callback) = 0;
    virtual bool hasUserAuthorizedNotificationPermission() = 0;
    virtual void requestNotificationPermission(std::shared_ptr<OnPermissionCallback> callback) = 0;
    virtual void logInGoogle(bool needLogOut) = 0;
    virtual void logInFacebook(bool needLogOut) = 0;
    virtual void logFacebookEvent(const std::string& eventName, const std::string& parameters) = 0;
    // The calls below throw JavaException when the Java side fails.
    virtual std::string getPhoneInfo() = 0;
    virtual bool isGoogleValid() = 0;
    // The last sticky broadcast of the action (a receiver registered with none); none when
    // the system has not sent one.
    virtual std::optional<BroadcastIntent> registerReceiver(const std::string& action) = 0;
    // The visible display frame of the player's view, in pixels (what the soft keyboard leaves).
    virtual RectInt getWindowVisibleDisplayFrame() = 0;

    // The player's current activity; none on platforms without one.
    static std::shared_ptr<GameActivity> Current() { return sdk::SdkSlot<GameActivity>::Get(); }
    static void SetCurrent(std::shared_ptr<GameActivity> activity) { sdk::SdkSlot<GameActivity>::Set(std::move(activity)); }
};

// Keeps every call and answers from its own thread, like the Java side.
class RecordingGameActivity : public GameActivity {
public:
    enum class PermissionAnswer { Granted, Denied, Ignored, None };
    enum class LogInAnswer { Success, Cancel, Error, None };

    bool permissionAuthorized = false;
    PermissionAnswer permissionAnswer = PermissionAnswer::Granted;
    LogInAnswer logInAnswer = LogInAnswer::Cancel;
    ActivityUser user;
    std::string errorMessage = "sign-in failed";

    void setLogInCallback(std::shared_ptr<OnLogInCallback> callback) override;
    bool hasUserAuthorizedNotificationPermission() override;
    void requestNotificationPermission(std::shared_ptr<OnPermissionCallback> callback) override;
    void logInGoogle(bool needLogOut) override;
    void logInFacebook(bool needLogOut) override;
    void logFacebookEvent(const std::string& eventName, const std::string& parameters) override;
    std::string getPhoneInfo() override;
    bool isGoogleValid() override;
    std::optional<BroadcastIntent> registerReceiver(const std::string& action) override;
    RectInt getWindowVisibleDisplayFrame() override;

    std::string phoneInfo;
    bool googleValid = false;
    // By action; registerReceiver answers none for the others.
    std::map<std::string, BroadcastIntent> stickyIntents;
    // None: the whole screen.
    std::optional<RectInt> visibleDisplayFrame;
    // Calls (by method name) that throw a JavaException.
    std::set<std::string> failingCalls;

    void Drain() { m_Thread.Drain(); }
    sdk::CallRecord record;

private:
    void AnswerLogIn();
    void MaybeFail(const char* method) const;
    std::mutex m_Lock;
    std::shared_ptr<OnLogInCallback> m_LogIn;
    sdk::AnswerThread m_Thread;
};

}  // namespace engine::device
