/*
 * Declares the static entry point to Firebase, the interface a system implements behind it, and
 * the account type that sign-in produces. Calls go from FirebaseManager to the registered
 * IFirebaseSystem. Results come back through InvokeToken for push tokens and LogInCallback for
 * sign-ins, which the system queues for the main thread.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/device/GameActivity.h"
#include "engine/sdk/FirebaseSdk.h"
#include "framework/SystemFacade.h"

namespace Quorv::Firebase {

// A signed-in account.
class FirebaseSDKUser {
public:
    static constexpr const char* kAnonymousProvider = "anonymous";
    FirebaseSDKUser() = default;
    FirebaseSDKUser(std::string providerId, std::string token, std::string userId)
        : ProviderId(std::move(providerId)), Token(std::move(token)), UserId(std::move(userId)) {}
    // Copies the activity's user into plain strings, so the account can be queued for another
    // thread without referring to the original.
    explicit FirebaseSDKUser(const engine::device::ActivityUser& user)
        : ProviderId(user.getProviderId()), Token(user.getToken()), UserId(user.getUserId()) {}
    // The anonymous account of a GUID's canonical text.
    static std::shared_ptr<FirebaseSDKUser> FromGuid(const std::string& guid) {
        // The GUID serves as both token and user id, so an anonymous account has no separate
        // secret. Whoever holds the id holds the token too.
        return std::make_shared<FirebaseSDKUser>(kAnonymousProvider, guid, guid);
    }

    std::string ProviderId;
    std::string Token;
    std::string UserId;
};

using Parameters = std::map<std::string, engine::sdk::PropertyValue>;

class IFirebaseSystem {
public:
    virtual ~IFirebaseSystem() = default;
    // May be null: the app is fetched after the dependency check succeeds, which is later than
    // OnStart.
    virtual std::shared_ptr<engine::sdk::FirebaseApp> App() const = 0;
    virtual void LogInGoogle(bool needLogOut) = 0;
    virtual void LogInFacebook(bool needLogOut) = 0;
    virtual void LogInAnonymously() = 0;
    virtual std::string NewAnonymousGuid() = 0;
    virtual void ResetAnonymousUser() = 0;
    virtual bool UpdateAnonymousUser(const std::string& uid) = 0;
    virtual void LogFacebookEvent(const std::string& eventName, const Parameters& parameters) = 0;
    virtual void LogEvent(const std::string& eventName, const Parameters& parameters) = 0;
};

class FirebaseManager {
public:
    using TokenCallback = std::function<void(const std::string&)>;
    using LogInEvent = engine::ConcurrentEvent<std::shared_ptr<FirebaseSDKUser>, std::optional<std::string>>;

    static IFirebaseSystem* firebaseSystem() { return s_FirebaseSystem.Get(); }
    static void set_firebaseSystem(IFirebaseSystem* system) { s_FirebaseSystem.Set(system); }
    // Takes the system that is leaving, so the facade is told which registration to end.
    static void Release(IFirebaseSystem* system) { s_FirebaseSystem.Release(system); }

    static std::shared_ptr<engine::sdk::FirebaseApp> App();
    static void GetTokenAsync(TokenCallback callback);
    static void LogInGoogle(bool needLogOut);
    static void LogInFacebook(bool needLogOut);
    static void LogInAnonymously();
    static std::string NewAnonymousGuid();
    static void ResetAnonymousUser();
    static bool UpdateAnonymousUser(const std::string& uid);
    static void LogEvent(const std::string& eventName, const Parameters& parameters);
    static void LogFacebookEvent(const std::string& eventName, const Parameters& parameters);

    // Main thread, from the system.
    static void InvokeToken(const std::string& token);
    // A user with no error means success, a null user with a message means failure, and a null
    // user with no error means the player cancelled.
    static void LogInCallback(std::shared_ptr<FirebaseSDKUser> user, std::optional<std::string> error);

    static bool isTokenInitialized();
    // Carries the outcome of all sign-in routes, so a listener tells them apart by the user's
    // ProviderId.
    static LogInEvent OnLogInCallback;

    // Forgets the token and the waiting callbacks (a new run in tests).
    static void ResetToken();

private:
    static inline CV::SystemFacade<IFirebaseSystem> s_FirebaseSystem;
    static inline std::mutex s_TokenLock;  // the lock of s_TokenCallbacks
    // This flag and s_Token are also read and written under s_TokenLock. The flag, not an empty
    // s_Token, marks whether a token has arrived.
    static inline bool s_IsTokenInitialized = false;
    static inline std::string s_Token;
    // Requests made before the first token, or while no system is registered. An empty function
    // may be stored here; InvokeToken skips it.
    static inline std::vector<TokenCallback> s_TokenCallbacks;
};

}  // namespace Quorv::Firebase
