/*
 * Runs the login screen shown while the game loads: progress, version, changing tips, a two-button
 * dialog and the ways into the support chat. Instance creates the panel on demand, from a set
 * creator or from the template at its address, and Close gives it back. Start binds the buttons
 * and listens for the end of preloading, and OnDestroy undoes both. ShowDialog stores the two
 * actions that the click handlers later run, with a serial number that tells one dialog from the
 * next. The instance, the creator, the chat opener and the preload flag are static and outlive a
 * single panel until ResetStatics.
 */
#include "startup/loading/GameLoginPanel.h"

#include <exception>

#include "engine/content/ComponentTypes.h"
#include "engine/content/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "net/services/AIHelpManager.h"
#include "startup/content/AddressableManager.h"
#include "startup/version/VersionTxtKeys.h"
#include "ui/view/IReleaseProvider.h"

namespace CV {

namespace {

// Shared start of the log lines for the three ways creation fails: an exception, a null object, or
// an object without the panel component.
constexpr const char* kNullPanelError = "NullReferenceException: the instantiated login panel object is null";

}  // namespace

// A failed creation leaves the reference empty, so this can return null and the next call tries
// again.
GameLoginPanel* GameLoginPanel::Instance() {
    if (auto* panel = s_Instance.Get()) return panel;
    s_Instance = engine::ObjRef<GameLoginPanel>(Create());
    return s_Instance.Get();
}

// A set creator takes the place of the template. Standard exceptions from either are logged here
// and turned into null, so callers need only a null check.
GameLoginPanel* GameLoginPanel::Create() {
    engine::GameObject* object = nullptr;
    try {
        object = s_Creator ? s_Creator() : InstantiateTemplate();
    } catch (const std::exception& e) {
        engine::Debug::LogFormat(engine::LogType::Error, "{0}: {1}", kNullPanelError, e.what());
        return nullptr;
    }
    if (!object) {
        engine::Debug::LogError(kNullPanelError);
        return nullptr;
    }
    auto* panel = object->GetComponent<GameLoginPanel>();
    if (!panel) engine::Debug::LogFormat(engine::LogType::Error, "{0}: \"{1}\" has no GameLoginPanel", kNullPanelError, object->name());
    return panel;
}

engine::GameObject* GameLoginPanel::InstantiateTemplate() {
    auto handle = engine::content::Content::InstantiateAsync(kAddress);
    // Blocks until the instantiation has finished, because Instance has to return a usable panel
    // at once.
    handle.WaitForCompletion();
    if (handle.Status() != engine::content::AsyncOperationStatus::Succeeded) {
        // Thrown on so that Create can log the cause; a failure without an exception ends as null.
        if (auto error = handle.OperationException()) std::rethrow_exception(error);
        return nullptr;
    }
    return handle.Result().Get();
}

// A text field missing from the template is passed over, so the update methods work on a panel
// that has only some of them.
void GameLoginPanel::SetText(const engine::ObjRef<engine::ui::Text>& text, const std::string& value) {
    if (auto* t = text.Get()) t->set_text(value);
}

void GameLoginPanel::UpdateTips(const std::string& text) { SetText(m_Tips, text); }

void GameLoginPanel::UpdateProgress(float progress) {
    if (auto* slider = m_Slider.Get()) slider->set_value(progress);
}

void GameLoginPanel::UpdateGameTips(const std::string& text) { SetText(m_GameTips, text); }

void GameLoginPanel::UpdateResVersion(const std::string& version) { SetText(m_ResVersion, "V " + version); }

// Also sets the bar back to zero, so a new login does not start with old progress.
void GameLoginPanel::ShowLogin(const std::string& userId, const std::string& resVersion) {
    SetText(m_UserUid, userId);
    UpdateProgress(0.0f);
    UpdateResVersion(resVersion);
}

// Replaces the texts and both actions of a dialog already shown; there is no queue, and the
// replaced actions are dropped without being run.
void GameLoginPanel::ShowDialog(const std::string& body, const std::string& confirmCaption, Action confirm,
                                const std::string& cancelCaption, Action cancel, bool cancelCloses,
                                const std::string& title) {
    // An empty title falls back to the localized standard one.
    SetText(m_Title, title.empty() ? VersionTxtKeys::GetLocalizationTxt(VersionTxtKeys::DIALOG_TITLE) : title);
    if (auto* dialog = m_Dialog.Get()) dialog->SetActive(true);
    SetText(m_Content, body);
    SetText(m_ConfirmTxt, confirmCaption);
    SetText(m_CancelTxt, cancelCaption);
    m_BtnConfirmCB = std::move(confirm);
    m_BtnCancelCB = std::move(cancel);
    m_CancelCloseDialog = cancelCloses;
    // Marks this as a new dialog, which OnDialogCancelClick uses to see whether its action opened
    // another.
    ++m_DialogSerial;
}

bool GameLoginPanel::dialogShown() const {
    auto* dialog = m_Dialog.Get();
    return dialog && dialog->activeSelf();
}

void GameLoginPanel::HideDialog() {
    if (auto* dialog = m_Dialog.Get()) dialog->SetActive(false);
}

void GameLoginPanel::OnDialogConfirmClick() {
    // Hide first: the action may show the next dialog, which must stay.
    Action action = std::move(m_BtnConfirmCB);
    // A moved-from function object is left in an unspecified state, so it is emptied explicitly.
    // Both actions go before the dialog is hidden and the action runs, so whatever the action sets
    // up is not wiped afterwards.
    m_BtnConfirmCB = nullptr;
    m_BtnCancelCB = nullptr;
    HideDialog();
    if (action) action();
}

// Unlike confirming, the action runs while the dialog is still open, and closing is decided
// afterwards. If the dialog was shown with cancelCloses false, it stays with both actions in place
// and can be clicked again.
void GameLoginPanel::OnDialogCancelClick() {
    Action action = m_BtnCancelCB;  // a copy: the action may replace the dialog
    // Both values are taken before the action, which may change them. With serial 4 at the click,
    // an action that calls ShowDialog raises it to 5, so the new dialog is not closed below.
    unsigned serial = m_DialogSerial;
    bool closes = m_CancelCloseDialog;
    if (action) action();
    if (closes && serial == m_DialogSerial) {
        m_BtnConfirmCB = nullptr;
        m_BtnCancelCB = nullptr;
        HideDialog();
    }
}

void GameLoginPanel::OnHelpClick() {
    // Listeners hear of the button release even if the chat then does not open.
    MessengerEvent<BtnReleaseCallback>::Broadcast(MessengerType::ON_BTN_RELEASE, kHelpButtonId, true);
    OpenSupportChat(m_EntranceId);
}

void GameLoginPanel::OnPrivacyClick() { OpenSupportChat(m_PrivacyEntranceId); }

void GameLoginPanel::OpenSupportChat(const std::string& entranceId) const {
    // Does nothing, without a log line, until the help service is initialized. With the service
    // ready but no opener set, only the warning is logged.
    if (!Quorv::AIHelp::AIHelpManager::isInitialized()) return;
    if (s_ChatOpener) {
        s_ChatOpener(entranceId);
    } else {
        engine::Debug::LogFormat(engine::LogType::Warning, "The support chat has no conversation to open at \"{0}\"", entranceId);
    }
}

void GameLoginPanel::Close() {
    auto* panel = s_Instance.Get();
    // Forgotten before the release, so Instance no longer returns the closing panel to code that
    // runs during it.
    s_Instance = {};
    if (!panel) return;
    engine::GameObject* object = panel->gameObject();
    if (!object) return;
    // The view stack's panel closes through its release (clip, hide, back to the pool).
    if (auto* release = object->GetComponent<Addressable::IReleaseProvider>()) {
        release->Release();
    } else if (!engine::content::Content::ReleaseInstance(object)) {
        engine::Object::Destroy(object);
    }
}

// The flag keeps a second call from adding the handlers again, which would run an action twice for
// one click.
void GameLoginPanel::BindButtons() {
    if (m_ButtonsBound) return;
    m_ButtonsBound = true;
    if (auto* b = m_ConfirmBtn.Get()) b->onClick().Add(engine::Event<>::Handler::Bind(this, &GameLoginPanel::OnDialogConfirmClick));
    if (auto* b = m_CancelBtn.Get()) b->onClick().Add(engine::Event<>::Handler::Bind(this, &GameLoginPanel::OnDialogCancelClick));
    if (auto* b = m_HelpBtn.Get()) b->onClick().Add(engine::Event<>::Handler::Bind(this, &GameLoginPanel::OnHelpClick));
    if (auto* b = m_PrivacyBtn.Get()) b->onClick().Add(engine::Event<>::Handler::Bind(this, &GameLoginPanel::OnPrivacyClick));
}

// Each handler is built anew from the same object and method; removal relies on it matching the
// one added in BindButtons, so the two lists have to stay in step.
void GameLoginPanel::UnbindButtons() {
    if (!m_ButtonsBound) return;
    m_ButtonsBound = false;
    if (auto* b = m_ConfirmBtn.Get()) b->onClick().Remove(engine::Event<>::Handler::Bind(this, &GameLoginPanel::OnDialogConfirmClick));
    if (auto* b = m_CancelBtn.Get()) b->onClick().Remove(engine::Event<>::Handler::Bind(this, &GameLoginPanel::OnDialogCancelClick));
    if (auto* b = m_HelpBtn.Get()) b->onClick().Remove(engine::Event<>::Handler::Bind(this, &GameLoginPanel::OnHelpClick));
    if (auto* b = m_PrivacyBtn.Get()) b->onClick().Remove(engine::Event<>::Handler::Bind(this, &GameLoginPanel::OnPrivacyClick));
}

void GameLoginPanel::Start() {
    BindButtons();
    UpdateResVersion(Corvane::Addressable::AddressableManager::ResVersion());
    SetText(m_PrivacyPolicyTxt, VersionTxtKeys::GetLocalizationTxt(VersionTxtKeys::PRIVACY_POLICY_TXT));
    // Kept in a member because OnDestroy needs the same handler to remove the listener.
    m_PreloadEndHandler = MessengerCallback<>::Bind(this, &GameLoginPanel::OnPreloadEnd);
    Messenger::AddListener<>(MessengerType::ON_PRELOAD_END, m_PreloadEndHandler);
    // Set only after the listener is added; a panel destroyed before Start has none to remove.
    m_Listening = true;
}

void GameLoginPanel::Update() {
    // Tips stop changing once preloading is complete.
    if (s_PreloadCompleted) return;
    m_CurrentTipsTime += engine::Time::deltaTime();
    // With no tip yet the wait is skipped, so the first one appears on the first update. After
    // that a tip stays until the summed frame times reach m_RandomTipsTime.
    if (!m_CurrentTips.empty() && m_CurrentTipsTime < m_RandomTipsTime) return;
    // Draws again when the random tip equals the current one, at most kTipDraws times. If no draw
    // differs, the old tip stays for another round, so a list with a single tip cannot loop
    // forever.
    for (int i = 0; i < kTipDraws; ++i) {
        std::string tip = VersionTxtKeys::GetRandomTipsTxt();
        if (tip != m_CurrentTips) {
            m_CurrentTips = std::move(tip);
            break;
        }
    }
    // Restarts from zero, without carrying over the time beyond the limit.
    m_CurrentTipsTime = 0.0f;
    UpdateGameTips(m_CurrentTips);
}

void GameLoginPanel::OnDestroy() {
    if (m_Listening) {
        m_Listening = false;
        try {
            Messenger::RemoveListener<>(MessengerType::ON_PRELOAD_END, m_PreloadEndHandler);
        } catch (const std::exception& e) {
            // The bus may have been cleaned up meanwhile; nothing is left to remove.
            engine::Debug::LogWarning(e.what());
        }
    }
    UnbindButtons();
    // Clears the shared reference if it points to this panel or to nothing alive; a newer panel
    // created meanwhile keeps its place.
    if (s_Instance.Get() == this || !s_Instance) s_Instance = {};
    VersionTxtKeys::ClearRandomTips();
}

void GameLoginPanel::Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver) {
    resolver.Read(data, "m_Slider", m_Slider);
    resolver.Read(data, "m_Tips", m_Tips);
    resolver.Read(data, "m_ResVersion", m_ResVersion);
    resolver.Read(data, "m_PrivacyPolicyTxt", m_PrivacyPolicyTxt);
    resolver.Read(data, "m_UserUid", m_UserUid);
    resolver.Read(data, "m_GameTips", m_GameTips);
    resolver.Read(data, "m_Dialog", m_Dialog);
    resolver.Read(data, "m_Title", m_Title);
    resolver.Read(data, "m_Content", m_Content);
    resolver.Read(data, "m_ConfirmTxt", m_ConfirmTxt);
    resolver.Read(data, "m_CancelTxt", m_CancelTxt);
    resolver.Read(data, "m_ConfirmBtn", m_ConfirmBtn);
    resolver.Read(data, "m_CancelBtn", m_CancelBtn);
    resolver.Read(data, "m_HelpBtn", m_HelpBtn);
    resolver.Read(data, "m_PrivacyBtn", m_PrivacyBtn);
    // The two entrance ids keep their present values unless the data holds a string.
    if (auto it = data.find("m_EntranceId"); it != data.end() && it->is_string()) m_EntranceId = it->get<std::string>();
    if (auto it = data.find("m_PrivacyEntranceId"); it != data.end() && it->is_string())
        m_PrivacyEntranceId = it->get<std::string>();
}

// References go through the clone map, so the clone drives its own widgets and not the source's.
// Dialog actions and the bound and listening flags are not copied: the clone does its own binding
// in Start.
void GameLoginPanel::CopyFrom(const GameLoginPanel& s, const engine::content::CloneMap& map) {
    m_Slider = map.Map(s.m_Slider);
    m_Tips = map.Map(s.m_Tips);
    m_ResVersion = map.Map(s.m_ResVersion);
    m_PrivacyPolicyTxt = map.Map(s.m_PrivacyPolicyTxt);
    m_UserUid = map.Map(s.m_UserUid);
    m_GameTips = map.Map(s.m_GameTips);
    m_Dialog = map.Map(s.m_Dialog);
    m_Title = map.Map(s.m_Title);
    m_Content = map.Map(s.m_Content);
    m_ConfirmTxt = map.Map(s.m_ConfirmTxt);
    m_CancelTxt = map.Map(s.m_CancelTxt);
    m_ConfirmBtn = map.Map(s.m_ConfirmBtn);
    m_CancelBtn = map.Map(s.m_CancelBtn);
    m_HelpBtn = map.Map(s.m_HelpBtn);
    m_PrivacyBtn = map.Map(s.m_PrivacyBtn);
    m_EntranceId = s.m_EntranceId;
    m_PrivacyEntranceId = s.m_PrivacyEntranceId;
}

// Puts the static state back to its start values. It only drops the reference to the panel;
// closing the panel is left to Close.
void GameLoginPanel::ResetStatics() {
    s_Instance = {};
    s_PreloadCompleted = false;
    s_ChatOpener = nullptr;
    s_Creator = nullptr;
}

}  // namespace CV
