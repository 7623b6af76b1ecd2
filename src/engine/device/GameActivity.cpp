/*
 * Stands in for the platform activity: each call is written to record and answered from preset
 * fields. Direct queries return at once, while permission and sign-in results are posted to
 * m_Thread, so callbacks run there and not on the caller's thread. Posted work carries copies of
 * its settings, so later changes to the fields affect only later calls. Drain reaches that same
 * thread.
 */
#include "engine/device/GameActivity.h"

#include "engine/core/Application.h"

namespace engine::device {

void RecordingGameActivity::setLogInCallback(std::shared_ptr<OnLogInCallback> callback) {
    record.Add("setLogInCallback", {OnLogInCallback::kClassName});
    // The lock guards only the callback pointer, which AnswerLogIn also reads.
    std::lock_guard lock(m_Lock);
    m_LogIn = std::move(callback);
}

bool RecordingGameActivity::hasUserAuthorizedNotificationPermission() {
    record.Add("hasUserAuthorizedNotificationPermission");
    return permissionAuthorized;
}

void RecordingGameActivity::requestNotificationPermission(std::shared_ptr<OnPermissionCallback> callback) {
    record.Add("requestNotificationPermission", {OnPermissionCallback::kClassName});
    // Copied now, so the task does not read a field that may change before it runs.
    auto answer = permissionAnswer;
    m_Thread.Post([callback = std::move(callback), answer] {
        if (!callback) return;
        switch (answer) {
            case PermissionAnswer::Granted: callback->onGranted(); break;
            case PermissionAnswer::Denied: callback->onDenied(); break;
            case PermissionAnswer::Ignored: callback->onIgnored(); break;
            // None leaves the request unanswered, as does a null callback.
            case PermissionAnswer::None: break;
        }
    });
}

// needLogOut is only recorded; the answer depends on logInAnswer alone.
void RecordingGameActivity::logInGoogle(bool needLogOut) {
    record.Add("logInGoogle", {needLogOut ? "true" : "false"});
    AnswerLogIn();
}

void RecordingGameActivity::logInFacebook(bool needLogOut) {
    record.Add("logInFacebook", {needLogOut ? "true" : "false"});
    AnswerLogIn();
}

void RecordingGameActivity::logFacebookEvent(const std::string& eventName, const std::string& parameters) {
    record.Add("logFacebookEvent", {eventName, parameters});
}

// Takes effect only in the four methods that call it, from getPhoneInfo to
// getWindowVisibleDisplayFrame; naming another method in failingCalls does nothing. They record
// first, so a failing call still appears in record.
void RecordingGameActivity::MaybeFail(const char* method) const {
    if (failingCalls.count(method)) throw JavaException(std::string("java.lang.RuntimeException: ") + method + " failed");
}

std::string RecordingGameActivity::getPhoneInfo() {
    record.Add("getPhoneInfo");
    MaybeFail("getPhoneInfo");
    return phoneInfo;
}

bool RecordingGameActivity::isGoogleValid() {
    record.Add("isGoogleValid");
    MaybeFail("isGoogleValid");
    return googleValid;
}

std::optional<BroadcastIntent> RecordingGameActivity::registerReceiver(const std::string& action) {
    record.Add("registerReceiver", {action});
    MaybeFail("registerReceiver");
    auto it = stickyIntents.find(action);
    // An action without a preset intent gives an empty optional, not an exception.
    if (it == stickyIntents.end()) return std::nullopt;
    return it->second;
}

RectInt RecordingGameActivity::getWindowVisibleDisplayFrame() {
    record.Add("getWindowVisibleDisplayFrame");
    MaybeFail("getWindowVisibleDisplayFrame");
    // value_or evaluates its argument either way, so the screen size is read even when a frame is
    // preset.
    return visibleDisplayFrame.value_or(RectInt(0, 0, Screen::width(), Screen::height()));
}

void RecordingGameActivity::AnswerLogIn() {
    std::shared_ptr<OnLogInCallback> callback;
    {
        std::lock_guard lock(m_Lock);
        // Copying the pointer keeps the locked section short and keeps the callback alive until
        // the task has run, even if another is set meanwhile.
        callback = m_LogIn;
    }
    // Without a callback nothing is posted, though the sign-in call has already been recorded.
    if (!callback) return;
    m_Thread.Post([callback, answer = logInAnswer, user = user, message = errorMessage] {
        switch (answer) {
            case LogInAnswer::Success: callback->OnSuccess(user); break;
            case LogInAnswer::Cancel: callback->OnCancel(); break;
            case LogInAnswer::Error: callback->OnError({message}); break;
            case LogInAnswer::None: break;
        }
    });
}

}  // namespace engine::device
