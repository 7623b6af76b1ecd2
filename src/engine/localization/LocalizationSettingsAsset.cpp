/*
 * Turns the settings asset into a LocalizationConfig and hands it to LocalizationSettings. Apply
 * loads the asset, converts it, configures the system and unloads the asset, in that order,
 * because the conversion reads the asset's fields.
 */
#include "engine/localization/LocalizationSettingsAsset.h"

#include <memory>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Serialized.h"
#include "engine/core/Debug.h"
#include "engine/localization/LocaleSelectors.h"

namespace engine::localization {

void LocalizationSettingsAsset::Deserialize(const nlohmann::json& data) {
    ScriptableObject::Deserialize(data);
    serialized::Read(data, "m_Locales", m_Locales);
    serialized::Read(data, "m_DefaultTable", m_DefaultTable);
    serialized::Read(data, "m_PlayerPrefLocaleKey", m_PlayerPrefLocaleKey);
    serialized::Read(data, "m_UseSystemLocale", m_UseSystemLocale);
}

LocalizationConfig LocalizationSettingsAsset::ToConfig() const {
    LocalizationConfig config;
    for (const std::string& code : m_Locales) {
        // Compared with the codes accepted so far, so "en", "fr", "en" gives "en", "fr". The order
        // is kept, which matters because the first locale is the fallback at start-up.
        if (code.empty() || !GetLocaleIn(config.locales, code).IsEmpty()) {
            Debug::LogFormat(LogType::Warning, "LocalizationSettings: locale \"{0}\" is empty or listed twice; skipped", code);
            continue;
        }
        config.locales.emplace_back(code, code);
    }
    // The order of these two pushes is the order of precedence: the stored choice is asked before
    // the device's language. An empty key leaves the stored choice out, so nothing reads or writes
    // it.
    if (!m_PlayerPrefLocaleKey.empty()) config.startupSelectors.push_back(std::make_shared<PlayerPrefLocaleSelector>(m_PlayerPrefLocaleKey));
    if (m_UseSystemLocale) config.startupSelectors.push_back(std::make_shared<SystemLocaleSelector>());
    config.defaultTable = m_DefaultTable;
    return config;
}

Locale LocalizationSettingsAsset::GetLocaleIn(const std::vector<Locale>& locales, const std::string& code) {
    for (const Locale& l : locales)
        if (l.Identifier().Code() == code) return l;
    return {};
}

bool LocalizationSettingsAsset::Apply() {
    auto* asset = Resources::Load<LocalizationSettingsAsset>(kAssetPath);
    if (!asset) return false;
    LocalizationSettings::Configure(asset->ToConfig());
    Resources::UnloadAsset(asset);
    return true;
}

void LocalizationSettingsAsset::RegisterType() {
    // The check lets this be called again once the type name is known.
    if (!AssetTypes::IsKnown(kTypeName)) AssetTypes::Register<LocalizationSettingsAsset, ScriptableObject>();
}

}  // namespace engine::localization
