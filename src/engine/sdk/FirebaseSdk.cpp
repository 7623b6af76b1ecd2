/*
 * Records Firebase calls and delivers its asynchronous answers from a single worker thread, in the
 * order they were posted. The token and the handler list are shared between callers and that
 * worker under m_Lock, while handlers run with the lock released. Posted work uses this object;
 * the worker is the last member declared, so it is joined first on destruction, while the other
 * fields still exist.
 */
#include "engine/sdk/FirebaseSdk.h"

#include <random>

namespace engine::sdk {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "UnavailableOther";
}

void RecordingFirebaseSdk::CheckAndFixDependenciesAsync(DependencyCallback callback) {
    record.Add("CheckAndFixDependenciesAsync");
    // Read at the time of the call, so a later change of status affects later checks only.
    DependencyStatus answer = status;
    m_Thread.Post([callback = std::move(callback), answer] {
        if (callback) callback(answer);
    });
}

std::shared_ptr<FirebaseApp> RecordingFirebaseSdk::DefaultInstance() {
    record.Add("DefaultInstance");
    std::lock_guard lock(m_Lock);
    // Created on first request; later calls share the same object.
    if (!m_App) m_App = std::make_shared<FirebaseApp>(FirebaseApp{"[DEFAULT]"});
    return m_App;
}

void RecordingFirebaseSdk::SetTokenRegistrationOnInitEnabled(bool enabled) {
    record.Add("SetTokenRegistrationOnInitEnabled", {enabled ? "true" : "false"});
}
void RecordingFirebaseSdk::SetAnalyticsCollectionEnabled(bool enabled) {
    record.Add("SetAnalyticsCollectionEnabled", {enabled ? "true" : "false"});
}

int RecordingFirebaseSdk::AddTokenReceived(TokenCallback handler) {
    record.Add("AddTokenReceived");
    std::lock_guard lock(m_Lock);
    int id = m_NextId++;
    // The delivery posted next goes to every registered handler, so adding a second one hands the
    // token to the first again.
    m_TokenHandlers.emplace_back(id, std::move(handler));
    // Registration delivers the current token through the event, as the SDK does on start.
    m_Thread.Post([this] { RaiseTokenReceivedNow(); });
    return id;
}

void RecordingFirebaseSdk::RemoveTokenReceived(int id) {
    record.Add("RemoveTokenReceived");
    std::lock_guard lock(m_Lock);
    // An unknown id changes nothing. A delivery that has already copied the handlers still calls
    // the removed one.
    std::erase_if(m_TokenHandlers, [id](const auto& entry) { return entry.first == id; });
}

void RecordingFirebaseSdk::GetTokenAsync(TokenCallback callback) {
    record.Add("GetTokenAsync");
    m_Thread.Post([this, callback = std::move(callback)] {
        // The token is read when the work runs, not when it was requested.
        if (callback) callback(currentToken());
    });
}

void RecordingFirebaseSdk::LogEvent(const std::string& name) { record.Add("LogEvent", {name}); }

std::string RecordingFirebaseSdk::currentToken() {
    std::lock_guard lock(m_Lock);
    // An empty token is replaced by 64 random hex digits and stored, so later reads return the
    // same one. A draw of 27 gives 27 % 16 = 11, the digit "b".
    if (token.empty()) {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::random_device device;
        for (int i = 0; i < 64; ++i) token.push_back(kDigits[device() % 16]);
    }
    return token;
}

void RecordingFirebaseSdk::RaiseTokenReceivedNow() {
    // Has to come before the lock below: currentToken() takes m_Lock itself, and the mutex is not
    // recursive.
    std::string value = currentToken();
    std::vector<TokenCallback> handlers;
    {
        std::lock_guard lock(m_Lock);
        // Handlers are copied so that they may add or remove handlers while being called.
        for (const auto& entry : m_TokenHandlers) handlers.push_back(entry.second);
    }
    for (auto& handler : handlers)
        if (handler) handler(value);
}

void RecordingFirebaseSdk::RaiseTokenReceived(const std::string& value) {
    {
        std::lock_guard lock(m_Lock);
        token = value;
    }
    // The work carries no value and delivers the token current when it runs: raising "a" and then
    // "b" quickly can deliver "b" twice.
    m_Thread.Post([this] { RaiseTokenReceivedNow(); });
}

}  // namespace engine::sdk
