#pragma once
// Shows a localised string: while enabled it raises OnUpdateString with the text now, when
// the reference changes, when RefreshString is called and when the selected locale changes.
#include <string>

#include "engine/assets/ScriptableObject.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/localization/LocalizedString.h"

namespace engine::localization {

class Locale;

class LocalizeStringEvent : public Behaviour {
public:
    ENGINE_TYPE_NAME("engine.localization.LocalizeStringEvent")

    LocalizedString& StringReference() { return m_StringReference; }
    const LocalizedString& StringReference() const { return m_StringReference; }
    Event<const std::string&> OnUpdateString;

    // Raises the text now when enabled and the reference names an entry.
    void RefreshString();

protected:
    void OnEnable() override;
    void OnDisable() override;
    virtual void UpdateString(const std::string& value);

private:
    void OnLocaleChanged(const Locale& locale);
    LocalizedString m_StringReference;
    bool m_Listening = false;
};

}  // namespace engine::localization
