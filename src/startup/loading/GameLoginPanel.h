#pragma once
// The loading panel: progress bar, status line, content version, rotating game tips, privacy
// line, help button and one modal two-button dialog. It sits on the root of the template
// "ui/login-gameloginpanel" (beside the view stack's panel) and serves the start-up
// procedures through ILoginPanel.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "framework/events/MessengerEvents.h"
#include "startup/loading/ILoginPanel.h"

namespace engine::content {
class TemplateResolver;
class CloneMap;
}  // namespace engine::content

namespace engine::ui {
class Slider;
class Text;
class Button;
}  // namespace engine::ui

namespace CV {

class GameLoginPanel : public engine::Behaviour, public ILoginPanel {
public:
    ENGINE_TYPE_NAME("CV.GameLoginPanel")
    static constexpr const char* kAddress = "ui/login-gameloginpanel";
    static constexpr const char* kHelpButtonId = "aihelp_loading";
    static constexpr float kRandomTipsTime = 3.5f;
    static constexpr int kTipDraws = 10;

    // Creates the panel on first use; null when it cannot be created (logged).
    static GameLoginPanel* Instance();
    static void set_Instance(GameLoginPanel* panel) { s_Instance = engine::ObjRef<GameLoginPanel>(panel); }
    // The panel when one exists; never creates one.
    static GameLoginPanel* current() { return s_Instance.Get(); }
    static bool preloadCompleted() { return s_PreloadCompleted; }

    // Opens the support chat's conversation at an entrance; the support-chat service sets it.
    using ChatOpener = std::function<void(const std::string& entranceId)>;
    static void SetSupportChatOpener(ChatOpener opener) { s_ChatOpener = std::move(opener); }
    // Makes the panel object when Instance finds none (default: the content template).
    using Creator = std::function<engine::GameObject*()>;
    static void SetCreator(Creator creator) { s_Creator = std::move(creator); }

    void UpdateTips(const std::string& text) override;
    void UpdateProgress(float progress) override;
    void UpdateGameTips(const std::string& text);
    // The version line: "V " followed by the text.
    void UpdateResVersion(const std::string& version);
    void ShowLogin(const std::string& userId, const std::string& resVersion);

    void ShowDialog(const std::string& body, const std::string& confirmCaption, Action confirm,
                    const std::string& cancelCaption, Action cancel, bool cancelCloses,
                    const std::string& title) override;
    void Close();

    void OnDialogConfirmClick();
    void OnDialogCancelClick();
    void OnHelpClick() override;
    void OnPrivacyClick();

    bool dialogShown() const;
    const std::string& currentTips() const { return m_CurrentTips; }

    // Template fields: the references below as {"$ref": ID}, the entrance ids as text.
    void Deserialize(const nlohmann::json& data, const engine::content::TemplateResolver& resolver);
    void CopyFrom(const GameLoginPanel& source, const engine::content::CloneMap& map);

    engine::ObjRef<engine::ui::Slider> m_Slider;
    engine::ObjRef<engine::ui::Text> m_Tips;
    engine::ObjRef<engine::ui::Text> m_ResVersion;
    engine::ObjRef<engine::ui::Text> m_PrivacyPolicyTxt;
    engine::ObjRef<engine::ui::Text> m_UserUid;
    engine::ObjRef<engine::ui::Text> m_GameTips;
    engine::ObjRef<engine::GameObject> m_Dialog;
    engine::ObjRef<engine::ui::Text> m_Title;
    engine::ObjRef<engine::ui::Text> m_Content;
    engine::ObjRef<engine::ui::Text> m_ConfirmTxt;
    engine::ObjRef<engine::ui::Text> m_CancelTxt;
    // The buttons whose clicks reach the handlers above.
    engine::ObjRef<engine::ui::Button> m_ConfirmBtn;
    engine::ObjRef<engine::ui::Button> m_CancelBtn;
    engine::ObjRef<engine::ui::Button> m_HelpBtn;
    engine::ObjRef<engine::ui::Button> m_PrivacyBtn;
    std::string m_EntranceId;
    std::string m_PrivacyEntranceId;

    // Forgets the preload flag and the hooks (tests).
    static void ResetStatics();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static GameLoginPanel* Create();
    static engine::GameObject* InstantiateTemplate();
    static void SetText(const engine::ObjRef<engine::ui::Text>& text, const std::string& value);
    void BindButtons();
    void UnbindButtons();
    void HideDialog();
    void OpenSupportChat(const std::string& entranceId) const;
    void OnPreloadEnd() { s_PreloadCompleted = true; }

    Action m_BtnConfirmCB;
    Action m_BtnCancelCB;
    bool m_CancelCloseDialog = true;
    // Counts dialogs shown, so an action that shows the next dialog keeps it shown.
    unsigned m_DialogSerial = 0;
    float m_RandomTipsTime = kRandomTipsTime;
    float m_CurrentTipsTime = 0.0f;
    std::string m_CurrentTips;
    MessengerCallback<> m_PreloadEndHandler;
    bool m_Listening = false;
    bool m_ButtonsBound = false;

    static inline engine::ObjRef<GameLoginPanel> s_Instance;
    static inline bool s_PreloadCompleted = false;
    static inline ChatOpener s_ChatOpener;
    static inline Creator s_Creator;
};

}  // namespace CV
