/*
 * Holds the shown dialog in m_Current and a copy of every dialog since the last Clear in
 * m_Dialogs. ShowDialog fills both, and the two click methods play the user's part by running the
 * stored actions. Tips and progress are only recorded.
 */
#include "startup/loading/HeadlessLoginPanel.h"

#include "framework/events/MessengerEvents.h"
#include "startup/version/VersionTxtKeys.h"

namespace CV {

void HeadlessLoginPanel::ShowDialog(const std::string& body, const std::string& confirmCaption, Action confirm,
                                    const std::string& cancelCaption, Action cancel, bool cancelCloses,
                                    const std::string& title) {
    // Only the title has a default; an empty caption or body is kept as it is.
    std::string shownTitle = title.empty() ? VersionTxtKeys::GetLocalizationTxt(VersionTxtKeys::DIALOG_TITLE) : title;
    m_Current = Dialog{std::move(shownTitle), body, confirmCaption, cancelCaption, cancelCloses, std::move(confirm), std::move(cancel)};
    m_Dialogs.push_back(*m_Current);
}

void HeadlessLoginPanel::OnHelpClick() {
    ++m_HelpClicks;
    MessengerEvent<BtnReleaseCallback>::Broadcast(MessengerType::ON_BTN_RELEASE, "aihelp_loading", true);
}

bool HeadlessLoginPanel::ClickConfirm() {
    if (!m_Current) return false;
    // The action may show the next dialog; only this one is hidden.
    Action action = m_Current->confirm;
    m_Current.reset();
    if (action) action();
    return true;
}

bool HeadlessLoginPanel::ClickCancel() {
    if (!m_Current) return false;
    // Work on a copy, because the action may call ShowDialog, which overwrites m_Current together
    // with the function being run.
    Action action = m_Current->cancel;
    bool closes = m_Current->cancelCloses;
    // With one dialog recorded, an action that shows another makes the size 2 instead of 1, so the
    // new dialog stays.
    std::size_t shown = m_Dialogs.size();
    if (action) action();
    // Hide it only when no new dialog took its place meanwhile.
    if (closes && m_Dialogs.size() == shown) m_Current.reset();
    return true;
}

void HeadlessLoginPanel::Clear() {
    m_Current.reset();
    m_Dialogs.clear();
    m_Tips.clear();
    m_Progress.clear();
    m_HelpClicks = 0;
}

HeadlessLoginPanel& HeadlessLoginPanel::Default() {
    static HeadlessLoginPanel s_Panel;
    return s_Panel;
}

}  // namespace CV
