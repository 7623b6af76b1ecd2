#pragma once
// The loading panel without a screen: it keeps what it was asked to show and lets the host
// (or a test) press the dialog's buttons.
#include <optional>
#include <string>
#include <vector>

#include "startup/loading/ILoginPanel.h"

namespace CV {

class HeadlessLoginPanel : public ILoginPanel {
public:
    struct Dialog {
        std::string title;
        std::string body;
        std::string confirmCaption;
        std::string cancelCaption;
        bool cancelCloses = true;
        Action confirm;
        Action cancel;
    };

    void UpdateTips(const std::string& text) override { m_Tips.push_back(text); }
    void UpdateProgress(float progress) override { m_Progress.push_back(progress); }
    void ShowDialog(const std::string& body, const std::string& confirmCaption, Action confirm,
                    const std::string& cancelCaption, Action cancel, bool cancelCloses, const std::string& title) override;
    void OnHelpClick() override;

    // The shown dialog's buttons; false when no dialog is shown.
    bool ClickConfirm();
    bool ClickCancel();

    bool dialogShown() const { return m_Current.has_value(); }
    const std::optional<Dialog>& current() const { return m_Current; }
    const std::vector<Dialog>& dialogs() const { return m_Dialogs; }
    const std::vector<std::string>& tips() const { return m_Tips; }
    const std::vector<float>& progress() const { return m_Progress; }
    int helpClicks() const { return m_HelpClicks; }
    void Clear();

    // The panel that ILoginPanel::Instance gives while no other provider is set.
    static HeadlessLoginPanel& Default();

private:
    std::optional<Dialog> m_Current;
    std::vector<Dialog> m_Dialogs;
    std::vector<std::string> m_Tips;
    std::vector<float> m_Progress;
    int m_HelpClicks = 0;
};

}  // namespace CV
