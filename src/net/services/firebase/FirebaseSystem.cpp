/*
 * Runs Firebase for the game: dependency check, push messaging, sign-in and event logging. OnStart
 * registers the system and starts the dependency check; success leads to InitMessaging, which asks
 * for notification permission where needed, and then to InitMessagingInternal, which subscribes to
 * tokens. Answers from the SDK and the activity are posted to the main-thread queue and reach the
 * game through FirebaseManager. The anonymous account is a GUID kept in the credential store, with
 * an older plain copy in PlayerPrefs moved there when it is first read.
 */
#include "net/services/firebase/FirebaseSystem.h"

#include <nlohmann/json.hpp>

#include "engine/assets/PlayerPrefs.h"
#include "engine/core/Debug.h"
#include "engine/device/CredentialStore.h"
#include "engine/sdk/FirebaseSdk.h"
#include "framework/utility/Guid.h"

namespace Quorv::Firebase {

namespace {
using engine::Debug;
using engine::LogType;

void Info(std::string_view text) { Debug::Log(text); }

// Shared by the token subscription and the one-time request. The queue is held weakly, so a token
// that arrives after it is gone is dropped.
void HandToken(const std::weak_ptr<CV::MainThreadQueue>& weakQueue, const std::string& token) {
    Info("[Firebase] Received a registration token.");
    if (auto queue = weakQueue.lock()) queue->Post([token] { FirebaseManager::InvokeToken(token); });
}
}  // namespace

// Moves the result off the activity's thread: user and error travel by value in the queued action,
// and listeners run when the queue is processed.
void FirebaseJavaBridge::Hand(std::shared_ptr<FirebaseSDKUser> user, std::optional<std::string> error) {
    auto queue = m_System.lock();
    if (!queue) return;
    queue->Post([user = std::move(user), error = std::move(error)] { FirebaseManager::LogInCallback(user, error); });
}
void FirebaseJavaBridge::OnSuccess(const engine::device::ActivityUser& user) {
    Hand(std::make_shared<FirebaseSDKUser>(user), std::nullopt);
}
// Null user and no error: this is how listeners tell a cancel from a failure, which carries a
// message.
void FirebaseJavaBridge::OnCancel() { Hand(nullptr, std::nullopt); }
void FirebaseJavaBridge::OnError(const engine::device::ActivityError& error) { Hand(nullptr, error.getMessage()); }

void FirebaseSystem::OnStart() {
    FirebaseManager::set_firebaseSystem(this);
    Info("[Firebase] Auth Init.");
    std::weak_ptr<CV::MainThreadQueue> queue = mainThreadQueue();
    // Installed before the SDK check, so Google and Facebook sign-in can report back even when
    // there is no Firebase SDK.
    if (auto activity = engine::device::GameActivity::Current())
        activity->setLogInCallback(std::make_shared<FirebaseJavaBridge>(queue));
    auto sdk = engine::sdk::FirebaseSdk::Instance();
    if (!sdk) return;
    sdk->CheckAndFixDependenciesAsync([this, queue](engine::sdk::DependencyStatus status) {
        if (status != engine::sdk::DependencyStatus::Available) {
            Debug::LogFormat(LogType::Error, "[Firebase] Could not resolve all Firebase dependencies: {0}",
                             engine::sdk::DependencyStatusName(status));
            return;
        }
        // `this` is used only by the action, which runs in this system's own update.
        if (auto q = queue.lock())
            q->Post([this] {
                // Assigned inside the queued action, so m_App is written on the same thread that
                // runs the system's updates.
                if (auto s = engine::sdk::FirebaseSdk::Instance()) m_App = s->DefaultInstance();
                InitMessaging();
            });
    });
}

void FirebaseSystem::InitMessaging() {
    Info("[Firebase] FCM prepare to Init.");
    auto activity = engine::device::GameActivity::Current();
    // Checked before the don't-ask mark, so a player who once refused but later allowed
    // notifications in the system settings still gets messaging.
    if (activity && activity->hasUserAuthorizedNotificationPermission()) {
        InitMessagingInternal();
        return;
    }
    // A stored refusal ends the matter without another prompt. With no activity there is nobody to
    // ask, and messaging is not started.
    if (engine::PlayerPrefs::HasKey(DontAskPermissionTag) || !activity) return;
    // The answers come on the activity's thread: they only queue work for this system.
    std::weak_ptr<CV::MainThreadQueue> queue = mainThreadQueue();
    auto post = [queue](std::function<void()> action) {
        if (auto q = queue.lock()) q->Post(std::move(action));
    };
    m_Permission = std::make_shared<NotificationPermissionCallback>();
    m_Permission->OnGranted.Add([this, post] { post([this] { InitMessagingInternal(); }); });
    // An ignored prompt is not a refusal: messaging starts anyway, and no mark is stored.
    m_Permission->OnIgnored.Add([this, post] { post([this] { InitMessagingInternal(); }); });
    // Needs no system state, so it captures the queue helper and not `this`.
    m_Permission->OnDenied.Add([post] {
        post([] {
            engine::PlayerPrefs::SetInt(DontAskPermissionTag, 1);
            // Saved at once so that the refusal is kept even if the game is killed soon after.
            engine::PlayerPrefs::Save();
            Info("[Firebase] FCM Permission Denied.");
        });
    });
    Info("[Firebase] FCM Requesting Permission.");
    activity->requestNotificationPermission(m_Permission);
}

void FirebaseSystem::InitMessagingInternal() {
    if (m_MessagingStarted) return;  // granted and ignored may both arrive
    auto sdk = engine::sdk::FirebaseSdk::Instance();
    if (!sdk) return;
    // Set after the SDK is found, so a call made without an SDK does not block a later one.
    m_MessagingStarted = true;
    Info("[Firebase] FCM Init.");
    sdk->SetTokenRegistrationOnInitEnabled(true);
    sdk->SetAnalyticsCollectionEnabled(true);
    std::weak_ptr<CV::MainThreadQueue> queue = mainThreadQueue();
    // Subscribes before asking for the current token, so a token issued in between is not missed.
    // The same token may then arrive by both routes; InvokeToken stores it again and finds no old
    // callbacks waiting.
    m_TokenSubscription = sdk->AddTokenReceived([queue](const std::string& token) { HandToken(queue, token); });
    sdk->GetTokenAsync([queue](const std::string& token) { HandToken(queue, token); });
}

void FirebaseSystem::OnDestroyed() {
    // Zero stands for no subscription, which is the case when messaging was never started.
    if (m_TokenSubscription)
        if (auto sdk = engine::sdk::FirebaseSdk::Instance()) sdk->RemoveTokenReceived(m_TokenSubscription);
    m_TokenSubscription = 0;
    FirebaseManager::Release(this);
}

void FirebaseSystem::LogInGoogle(bool needLogOut) {
    if (auto activity = engine::device::GameActivity::Current()) activity->logInGoogle(needLogOut);
}

void FirebaseSystem::LogInFacebook(bool needLogOut) {
    if (auto activity = engine::device::GameActivity::Current()) activity->logInFacebook(needLogOut);
}

// Returns the saved anonymous GUID and moves an old plain copy into the protected store first.
// storeOk tells the two empty results apart: true means that the store was read and holds no valid
// GUID, false means that there is no store or the move failed. The caller may create a new account
// only in the first case, or it would replace one that still exists.
std::optional<std::string> FirebaseSystem::ReadAnonymousGuid(bool& storeOk) {
    storeOk = false;
    auto store = engine::device::CredentialStore::Current();
    if (!store) return std::nullopt;
    if (engine::PlayerPrefs::HasKey(ANONYMOUS_USER_ID)) {
        auto plain = CV::Guid::Parse(engine::PlayerPrefs::GetString(ANONYMOUS_USER_ID));
        // The plain copy goes only once the protected one is written.
        if (plain && !store->Set(ANONYMOUS_USER_ID, *plain)) return std::nullopt;
        // Also reached when the plain text is not a valid GUID: nothing is copied, and the
        // unusable value is removed.
        engine::PlayerPrefs::DeleteKey(ANONYMOUS_USER_ID);
        engine::PlayerPrefs::Save();
    }
    storeOk = true;
    auto stored = store->Get(ANONYMOUS_USER_ID);
    // Stored text that does not parse counts as no account, so LogInAnonymously will write a new
    // GUID over it.
    return stored ? CV::Guid::Parse(*stored) : std::nullopt;
}

void FirebaseSystem::LogInAnonymously() {
    bool storeOk = false;
    auto guid = ReadAnonymousGuid(storeOk);
    if (!guid && storeOk) {
        auto fresh = CV::Guid::NewGuid();
        auto store = engine::device::CredentialStore::Current();
        // The new GUID is accepted only after it has been written. Otherwise the player would get
        // an account that is lost at the next launch.
        if (!fresh.empty() && store && store->Set(ANONYMOUS_USER_ID, fresh)) guid = fresh;
    }
    if (!guid) {
        Debug::LogError("[Firebase] The anonymous account cannot be kept on this device.");
        RunOnMainThread([] { FirebaseManager::LogInCallback(nullptr, std::string("The anonymous account cannot be stored")); });
        return;
    }
    // Success is reported through the main-thread route as failure is, so listeners see the same
    // kind of callback either way.
    RunOnMainThread([user = FirebaseSDKUser::FromGuid(*guid)] { FirebaseManager::LogInCallback(user, std::nullopt); });
}

// Creates an id without storing it; UpdateAnonymousUser is the call that saves one.
std::string FirebaseSystem::NewAnonymousGuid() { return CV::Guid::NewGuid(); }

void FirebaseSystem::ResetAnonymousUser() {
    // Both copies must go: a plain copy left behind would be moved back into the store by the next
    // ReadAnonymousGuid, and the old account would return.
    if (auto store = engine::device::CredentialStore::Current()) store->Delete(ANONYMOUS_USER_ID);
    if (engine::PlayerPrefs::HasKey(ANONYMOUS_USER_ID)) {
        engine::PlayerPrefs::DeleteKey(ANONYMOUS_USER_ID);
        engine::PlayerPrefs::Save();
    }
}

bool FirebaseSystem::UpdateAnonymousUser(const std::string& uid) {
    if (uid.empty()) return false;
    auto guid = CV::Guid::Parse(uid);
    if (!guid) return false;
    auto store = engine::device::CredentialStore::Current();
    // Stores the parsed form, not the caller's text. False covers an empty id, text that is not a
    // GUID, a missing store and a failed write.
    return store && store->Set(ANONYMOUS_USER_ID, *guid);
}

// Builds a compact JSON object whose values are all strings. An empty map gives an empty string,
// not "{}".
std::string FirebaseSystem::FacebookParameters(const Parameters& parameters) {
    if (parameters.empty()) return {};
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : parameters) object[key] = engine::sdk::PropertyToString(value);
    // With the replace handler, invalid UTF-8 in a value becomes the Unicode replacement
    // character. The default handler would throw on it.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void FirebaseSystem::LogFacebookEvent(const std::string& eventName, const Parameters& parameters) {
    if (auto activity = engine::device::GameActivity::Current()) activity->logFacebookEvent(eventName, FacebookParameters(parameters));
}

void FirebaseSystem::LogEvent(const std::string& eventName, const Parameters&) {
    if (auto sdk = engine::sdk::FirebaseSdk::Instance()) sdk->LogEvent(eventName);
}

CV::SystemBase* FirebaseStartup::CreateSystem(CV::GameManager&) { return CV::SystemBase::Create<FirebaseSystem>(); }

}  // namespace Quorv::Firebase
