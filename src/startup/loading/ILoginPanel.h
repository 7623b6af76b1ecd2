#pragma once
// What the start-up procedures ask of the loading panel: the status line, the progress bar,
// one modal two-button dialog at a time, and the help button's action. The panel itself lives
// on the UI layer; it plugs in through SetProvider. Until then a headless panel records what
// it was asked (see HeadlessLoginPanel).
#include <functional>
#include <string>

namespace CV {

class ILoginPanel {
public:
    using Action = std::function<void()>;
    using Provider = std::function<ILoginPanel*()>;

    virtual ~ILoginPanel() = default;

    // The status line and the bar (0 to 1).
    virtual void UpdateTips(const std::string& text) = 0;
    virtual void UpdateProgress(float progress) = 0;
    // Replaces any dialog shown. Confirm runs `confirm` and hides the dialog; cancel runs
    // `cancel` and hides it only when `cancelCloses`. An empty title means the default title.
    virtual void ShowDialog(const std::string& body, const std::string& confirmCaption, Action confirm,
                            const std::string& cancelCaption, Action cancel, bool cancelCloses,
                            const std::string& title) = 0;
    // The help button: sends "ON_BTN_RELEASE" ("aihelp_loading") and opens the support chat
    // when it is ready.
    virtual void OnHelpClick() = 0;

    // The panel, made on first use by the provider; null when it cannot be made.
    static ILoginPanel* Instance();
    // An empty provider restores the headless panel.
    static void SetProvider(Provider provider);
    // The status line and the bar of the panel, when there is one.
    static void ShowTips(const std::string& text);
    static void ShowProgress(float progress);
};

}  // namespace CV
