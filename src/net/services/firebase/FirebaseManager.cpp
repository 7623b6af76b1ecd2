/*
 * Forwards static calls to the registered Firebase system and holds the push token for those who
 * ask for it. Without a system, the forwarding calls do nothing or return null, empty or false.
 * Token requests that come too early wait in a list, which InvokeToken empties when the token
 * arrives.
 */
#include "net/services/firebase/FirebaseManager.h"

#include "engine/core/Debug.h"
#include "engine/core/Guard.h"

namespace Quorv::Firebase {

FirebaseManager::LogInEvent FirebaseManager::OnLogInCallback;

std::shared_ptr<engine::sdk::FirebaseApp> FirebaseManager::App() {
    auto* s = firebaseSystem();
    return s ? s->App() : nullptr;
}

void FirebaseManager::GetTokenAsync(TokenCallback callback) {
    std::string token;
    {
        std::lock_guard lock(s_TokenLock);
        // Test and push share one lock with InvokeToken, so a token cannot arrive in between and
        // leave this callback stranded in the list.
        if (!firebaseSystem() || !s_IsTokenInitialized) {
            s_TokenCallbacks.push_back(std::move(callback));
            return;
        }
        // Copied so that the callback runs outside the lock. In this case it runs at once, on the
        // caller's thread, before GetTokenAsync returns.
        token = s_Token;
    }
    if (callback) engine::Guarded([&] { callback(token); });
}

void FirebaseManager::LogInGoogle(bool needLogOut) {
    if (auto* s = firebaseSystem()) s->LogInGoogle(needLogOut);
}
void FirebaseManager::LogInFacebook(bool needLogOut) {
    if (auto* s = firebaseSystem()) s->LogInFacebook(needLogOut);
}
void FirebaseManager::LogInAnonymously() {
    if (auto* s = firebaseSystem()) s->LogInAnonymously();
}
std::string FirebaseManager::NewAnonymousGuid() {
    auto* s = firebaseSystem();
    return s ? s->NewAnonymousGuid() : std::string();
}
void FirebaseManager::ResetAnonymousUser() {
    if (auto* s = firebaseSystem()) s->ResetAnonymousUser();
}
bool FirebaseManager::UpdateAnonymousUser(const std::string& uid) {
    auto* s = firebaseSystem();
    return s && s->UpdateAnonymousUser(uid);
}
void FirebaseManager::LogEvent(const std::string& eventName, const Parameters& parameters) {
    if (auto* s = firebaseSystem()) s->LogEvent(eventName, parameters);
}
void FirebaseManager::LogFacebookEvent(const std::string& eventName, const Parameters& parameters) {
    if (auto* s = firebaseSystem()) s->LogFacebookEvent(eventName, parameters);
}

void FirebaseManager::InvokeToken(const std::string& token) {
    std::vector<TokenCallback> waiting;
    {
        std::lock_guard lock(s_TokenLock);
        s_Token = token;
        s_IsTokenInitialized = true;
        // Each waiting callback is taken out and so runs for one token. A refreshed token replaces
        // s_Token but does not call earlier requesters again.
        waiting.swap(s_TokenCallbacks);
    }
    // Run outside the lock: a callback may ask for the token again.
    for (auto& callback : waiting)
        if (callback) engine::Guarded([&] { callback(token); });
}

void FirebaseManager::LogInCallback(std::shared_ptr<FirebaseSDKUser> user, std::optional<std::string> error) {
    engine::Guarded([&] { OnLogInCallback.Invoke(user, error); });
}

bool FirebaseManager::isTokenInitialized() {
    std::lock_guard lock(s_TokenLock);
    return s_IsTokenInitialized;
}

void FirebaseManager::ResetToken() {
    std::lock_guard lock(s_TokenLock);
    s_IsTokenInitialized = false;
    s_Token.clear();
    // Waiting callbacks are dropped without being called.
    s_TokenCallbacks.clear();
}

}  // namespace Quorv::Firebase
