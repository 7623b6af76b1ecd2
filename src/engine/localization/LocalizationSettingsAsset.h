#pragma once
// The content's localisation settings, a settings asset at "LocalizationSettings" in the
// built-in asset folder:
//   {"$type": "engine.localization.LocalizationSettings", "m_Locales": ["en", "fr"],
//    "m_DefaultTable": "UI", "m_PlayerPrefLocaleKey": "selected-locale", "m_UseSystemLocale": true}
// The start-up selectors ask the stored choice first (when a key is given), then the device's
// language (when switched on); without an answer the first locale is used.
#include <string>
#include <vector>

#include "engine/assets/ScriptableObject.h"
#include "engine/localization/LocalizationSettings.h"

namespace engine::localization {

class LocalizationSettingsAsset final : public ScriptableObject {
public:
    ENGINE_TYPE_NAME("engine.localization.LocalizationSettings")
    static constexpr const char* kAssetPath = "LocalizationSettings";

    std::vector<std::string> m_Locales;
    std::string m_DefaultTable;
    std::string m_PlayerPrefLocaleKey;
    bool m_UseSystemLocale = true;

    void Deserialize(const nlohmann::json& data) override;
    LocalizationConfig ToConfig() const;

    // Configures the localisation from the content's asset (then unloads it); false, leaving
    // the configuration as it was, when the content has none.
    static bool Apply();
    static void RegisterType();

private:
    static Locale GetLocaleIn(const std::vector<Locale>& locales, const std::string& code);
};

}  // namespace engine::localization
