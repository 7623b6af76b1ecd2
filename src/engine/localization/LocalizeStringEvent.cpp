/*
 * Connects a localised string to listeners: enabling subscribes to locale and reference changes
 * and raises the text once, disabling undoes both subscriptions. All triggers end in
 * RefreshString, which looks the text up afresh.
 */
#include "engine/localization/LocalizeStringEvent.h"

#include "engine/localization/LocalizationSettings.h"

namespace engine::localization {

void LocalizeStringEvent::OnEnable() {
    if (!m_Listening) {
        LocalizationSettings::SelectedLocaleChanged().Add(Delegate<void(const Locale&)>::Bind(this, &LocalizeStringEvent::OnLocaleChanged));
        m_Listening = true;
    }
    m_StringReference.SetChangedHandler([this] { RefreshString(); });
    RefreshString();
}

void LocalizeStringEvent::OnDisable() {
    if (m_Listening) {
        // Bound to the same object and method as in OnEnable, to name the handler being removed.
        LocalizationSettings::SelectedLocaleChanged().Remove(Delegate<void(const Locale&)>::Bind(this, &LocalizeStringEvent::OnLocaleChanged));
        m_Listening = false;
    }
    m_StringReference.SetChangedHandler(nullptr);
}

void LocalizeStringEvent::OnLocaleChanged(const Locale&) { RefreshString(); }

void LocalizeStringEvent::RefreshString() {
    // An empty reference raises nothing, so listeners keep the text they last received.
    if (!isActiveAndEnabled() || m_StringReference.IsEmpty()) return;
    UpdateString(m_StringReference.GetLocalizedString());
}

void LocalizeStringEvent::UpdateString(const std::string& value) { OnUpdateString.Invoke(value); }

}  // namespace engine::localization
