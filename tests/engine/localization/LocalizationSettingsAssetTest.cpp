// The localisation configured from the content's settings asset.
#include <gtest/gtest.h>

#include "LocalizationTestSupport.h"
#include "engine/assets/PlayerPrefs.h"
#include "engine/localization/LocaleSelectors.h"
#include "engine/localization/LocalizationSettingsAsset.h"

namespace localization_testing {
namespace {

using engine::localization::LocalizationSettingsAsset;
using engine::localization::PlayerPrefLocaleSelector;
using engine::localization::SystemLocaleSelector;

class LocalizationSettingsAssetTest : public LocalizationFixture {
protected:
    LocalizationSettingsAssetTest() {
        // Registers the type that the JSON in the tests names under $type.
        LocalizationSettingsAsset::RegisterType();
        // A language with a region, while the locale list has plain "fr": a match has to ignore
        // the region.
        SystemLocaleSelector::SetSystemLanguageSource([] { return std::string("fr-CA"); });
    }
    // The language source is static and outlives the fixture, so it is reset here to keep the fake
    // language out of other tests.
    ~LocalizationSettingsAssetTest() override { SystemLocaleSelector::SetSystemLanguageSource(nullptr); }
};

TEST_F(LocalizationSettingsAssetTest, TheAssetGivesLocalesSelectorsAndTheDefaultTable) {
    // Of the four codes the second "en" and the empty one are dropped, which leaves en and fr in
    // that order.
    m_Player.WriteBuiltin("LocalizationSettings.json", R"({"$type": "engine.localization.LocalizationSettings",
        "m_Locales": ["en", "fr", "en", ""], "m_DefaultTable": "UI", "m_PlayerPrefLocaleKey": "chosen", "m_UseSystemLocale": true})");
    AddTables({{"UI_en", {{"hello", "Hello"}}}, {"UI_fr", {{"hello", "Bonjour"}}}});
    ASSERT_TRUE(LocalizationSettingsAsset::Apply());
    ASSERT_EQ(LocalizationSettings::AvailableLocales().size(), 2u) << "duplicates and empty codes are skipped";
    EXPECT_TRUE(m_Player.log().Contains("locale \"en\" is empty or listed twice"));
    EXPECT_EQ(LocalizationSettings::GetStringDatabase().DefaultTable(), "UI");
    const auto& selectors = LocalizationSettings::StartupLocaleSelectors();
    // The order matters, as the selectors are asked in turn: the stored preference comes first,
    // then the system language.
    ASSERT_EQ(selectors.size(), 2u);
    auto* pref = dynamic_cast<PlayerPrefLocaleSelector*>(selectors[0].get());
    ASSERT_NE(pref, nullptr);
    EXPECT_EQ(pref->PlayerPreferenceKey(), "chosen");
    // No stored choice: the device's language picks French.
    EXPECT_EQ(LocalizationSettings::SelectedLocale().Identifier().Code(), "fr");
    // Table "UI" with locale "fr" resolves to the address UI_fr given to AddTables.
    auto table = LocalizationSettings::GetStringDatabase().GetTable("UI", LocalizationSettings::SelectedLocale());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(*table->GetEntry("hello"), "Bonjour");
}

TEST_F(LocalizationSettingsAssetTest, WithoutTheAssetTheConfigurationStays) {
    engine::localization::LocalizationConfig config;
    config.locales = {engine::localization::Locale("de", "German")};
    config.defaultTable = "Main";
    LocalizationSettings::Configure(config);
    // No asset has been written yet, so Apply reports false and the default table "Main"
    // configured by hand survives.
    EXPECT_FALSE(LocalizationSettingsAsset::Apply());
    EXPECT_EQ(LocalizationSettings::GetStringDatabase().DefaultTable(), "Main");
    m_Player.WriteBuiltin("LocalizationSettings.json", R"({"$type": "engine.localization.LocalizationSettings",
        "m_Locales": ["en"], "m_UseSystemLocale": false})");
    ASSERT_TRUE(LocalizationSettingsAsset::Apply());
    // With no preference key and the system language off there is nothing to ask. The first listed
    // locale, en, is then taken although the device reports fr-CA.
    EXPECT_TRUE(LocalizationSettings::StartupLocaleSelectors().empty());
    EXPECT_EQ(LocalizationSettings::SelectedLocale().Identifier().Code(), "en");
}

}  // namespace
}  // namespace localization_testing
