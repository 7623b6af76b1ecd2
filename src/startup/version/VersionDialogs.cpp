#include "startup/version/VersionDialogs.h"

#include <functional>
#include <memory>

#include "engine/core/Debug.h"
#include "framework/GameManager.h"
#include "framework/events/MessengerEvents.h"
#include "startup/loading/ILoginPanel.h"
#include "startup/version/DisplayText.h"
#include "startup/version/VersionTxtKeys.h"

namespace CV {

namespace {

using Action = ILoginPanel::Action;
using Keys = VersionTxtKeys;

std::string Txt(const char* key) { return VersionTxtKeys::GetLocalizationTxt(key); }

void Button(const char* id, bool flushNow) {
    MessengerEvent<BtnReleaseCallback>::Broadcast(MessengerType::ON_BTN_RELEASE, id, flushNow);
}

void Help() {
    if (auto* panel = ILoginPanel::Instance()) panel->OnHelpClick();
}

struct DialogContent {
    std::string title;  // empty: the panel's default title
    std::string body;
    const char* confirmKey;
    Action onConfirm;
    const char* cancelKey;
    Action onCancel;
    bool cancelCloses;
};

// Shows the dialog and waits until its confirm action has run. Dialog contents and awaiters are named
// locals: GCC 12 destroys temporaries of a co_await expression twice.
engine::Routine Show(DialogContent dialog) {
    ILoginPanel* panel = ILoginPanel::Instance();
    if (!panel) {
        engine::Debug::LogFormat(engine::LogType::Error, "no loading panel to show the dialog \"{0}\"", dialog.body);
        co_await engine::WaitForSeconds(VersionDialogs::kNoPanelDelaySeconds);
        co_return;
    }
    auto confirmed = std::make_shared<bool>(false);
    Action confirm = [confirmed, then = std::move(dialog.onConfirm)] {
        if (then) then();
        *confirmed = true;
    };
    panel->ShowDialog(dialog.body, Txt(dialog.confirmKey), std::move(confirm), Txt(dialog.cancelKey), std::move(dialog.onCancel),
                      dialog.cancelCloses, dialog.title);
    engine::WaitUntil untilConfirmed([confirmed] { return *confirmed; });
    co_await untilConfirmed;
}

}  // namespace

engine::Routine VersionDialogs::ShowWifiTipsDialog(float sizeMegabytes, bool withEvents) {
    if (withEvents) Button("update_download_popup", false);
    DialogContent dialog{Txt(Keys::UPDATE_DIALOG_TITLE),
                    engine::Format(Txt(Keys::UPDATE_WITHOUT_WIFI_NOTE), engine::ToFixed(sizeMegabytes, 2)),
                    Keys::CONFIRM,
                    [withEvents] {
                        if (withEvents) Button("update_download_agree", true);
                    },
                    Keys::QUIT,
                    [withEvents] {
                        if (withEvents) Button("update_download_refuse", true);
                        GameManager::Quit();
                    },
                    true};
    co_await Show(std::move(dialog));
}

engine::Routine VersionDialogs::ShowHashWrongDialog() {
    DialogContent dialog{"", Txt(Keys::APP_FILE_HASH_ERROR), Keys::RETRY, {}, Keys::HELP, Help, false};
    co_await Show(std::move(dialog));
}

engine::Routine VersionDialogs::ShowUpdateAppDialog() {
    DialogContent dialog{Txt(Keys::UPDATE_DIALOG_TITLE), Txt(Keys::APP_NEW_VERSION), Keys::UPDATE, {}, Keys::QUIT,
                   [] { GameManager::Quit(); }, true};
    co_await Show(std::move(dialog));
}

engine::Routine VersionDialogs::ShowUpdateAppUrlError() {
    DialogContent dialog{"", Txt(Keys::APP_DOWNLOAD_URL_ERROR), Keys::IGNORE, {}, Keys::HELP, Help, false};
    co_await Show(std::move(dialog));
}

engine::Routine VersionDialogs::ShowHttpErrorDialog(std::int64_t code, std::string error) {
    std::string body = engine::Format(Txt(Keys::HTTP_CONNECT_ERROR), code, DisplayText::Escape(error));
    DialogContent dialog{"", std::move(body), Keys::RETRY, [] { Button("update_http_error_retry", true); }, Keys::HELP,
                   [] {
                       Button("update_http_error_help", true);
                       Help();
                   },
                   false};
    co_await Show(std::move(dialog));
}

engine::Routine VersionDialogs::ShowNetworkErrorDialog() {
    DialogContent dialog{"", Txt(Keys::NETWORK_ERROR), Keys::RETRY, [] { Button("update_network_error_retry", true); },
                   Keys::HELP,
                   [] {
                       Button("update_network_error_help", true);
                       Help();
                   },
                   false};
    co_await Show(std::move(dialog));
}

engine::Routine VersionDialogs::ShowUpdateCheckErrorDialog() {
    DialogContent dialog{"", Txt(Keys::NETWORK_ERROR), Keys::RETRY, {}, Keys::HELP, Help, false};
    co_await Show(std::move(dialog));
}

engine::Routine VersionDialogs::ShowDownloadErrorDialog() {
    Button("update_download_error", false);
    DialogContent dialog{"", Txt(Keys::UPDATE_DOWNLOAD_ERROR), Keys::RETRY, [] { Button("update_download_retry", true); },
                   Keys::HELP,
                   [] {
                       Button("update_download_help", true);
                       Help();
                   },
                   false};
    co_await Show(std::move(dialog));
}

}  // namespace CV
