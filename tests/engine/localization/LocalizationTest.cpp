/*
 * Checks how a locale is chosen at startup, remembered, changed and announced, and how localised
 * text follows it. Configure installs two locales and two selectors, after which the first request
 * for SelectedLocale runs the choice. A later change is normally announced on the next player
 * step, or inside the call when synchronous initialisation is on, and string events reformat in
 * response. The remaining tests cover variables that are themselves localised, the messages for
 * missing text, and upper-casing.
 */
#include "LocalizationTestSupport.h"
#include "engine/assets/PlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/localization/LocalizeStringEvent.h"
#include "engine/localization/LocalizedString.h"
#include "engine/localization/TextCase.h"

namespace {

using namespace engine::localization;
using localization_testing::LocalizationFixture;

class LocalizationTest : public LocalizationFixture {
protected:
    LocalizationTest() {
        // Reads the member at each call, so a test changes the device language by plain
        // assignment. The lambda holds this, which is why the destructor has to remove it.
        SystemLocaleSelector::SetSystemLanguageSource([this] { return m_SystemLanguage; });
        // "title" and "loop" reach other entries through the global group, and "loop" reaches
        // itself once that group is filled.
        AddTables({{"UI_en", {{"welcome", "Welcome, {0}!"}, {"hero_name", "Zed"}, {"title", "{global.hero} the brave"},
                              {"loop", "again {global.loop}"}}},
                   {"UI_fr", {{"welcome", "Bienvenue, {0} !"}, {"hero_name", "Zède"}}}});
    }
    ~LocalizationTest() override { SystemLocaleSelector::SetSystemLanguageSource(nullptr); }

    void Configure() {
        LocalizationConfig config;
        config.locales = {Locale("en", "English"), Locale("fr", "French")};
        // The stored preference is asked before the system language.
        config.startupSelectors = {std::make_shared<PlayerPrefLocaleSelector>("lang"), std::make_shared<SystemLocaleSelector>()};
        config.defaultTable = "UI";
        LocalizationSettings::Configure(config);
    }

    std::string m_SystemLanguage;
};

TEST_F(LocalizationTest, StartupLocaleComesFromThePreferenceThenTheSystemLanguageThenTheFirstLocale) {
    struct Row {
        const char* pref;
        const char* system;
        const char* expected;
    };
    // The rows fall through step by step. "fr_CA" and "FR" both give fr, so separator, region and
    // letter case do not matter. A stored "de" is not an available locale and gives way to the
    // system language, and "de-DE" or no language at all ends on the first locale, en.
    for (const Row& row : {Row{"fr", "en-US", "fr"}, Row{"", "fr_CA", "fr"}, Row{"de", "FR", "fr"}, Row{"", "de-DE", "en"},
                           Row{"", "", "en"}}) {
        engine::PlayerPrefs::DeleteAll();
        // An empty pref in a row stands for a key that is absent, not for a stored empty string.
        if (*row.pref) engine::PlayerPrefs::SetString("lang", row.pref);
        m_SystemLanguage = row.system;
        Configure();
        EXPECT_EQ(LocalizationSettings::SelectedLocale().Identifier().Code(), row.expected) << row.pref << "/" << row.system;
        // The preference selector records what was chosen.
        EXPECT_EQ(engine::PlayerPrefs::GetString("lang"), row.expected);
    }
}

TEST_F(LocalizationTest, PreferenceSelectorKeepsTheChoiceAcrossARestart) {
    Configure();
    ASSERT_EQ(LocalizationSettings::SelectedLocale().Identifier().Code(), "en");
    // Makes the change below take effect within the call, so the choice is stored before the
    // preferences are closed.
    LocalizationSettings::SetInitializeSynchronously(true);
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("fr"));
    engine::PlayerPrefs::Close();  // saves
    engine::PlayerPrefs::Open(engine::Application::prefsPath());
    // The system language would pick English, so a French result can come only from the stored
    // preference.
    m_SystemLanguage = "en";
    // Drops the selection but not the configuration, so the next request runs the selectors again.
    LocalizationSettings::ResetState();
    EXPECT_EQ(LocalizationSettings::SelectedLocale().Identifier().Code(), "fr");
}

TEST_F(LocalizationTest, ALocaleChangeIsAnnouncedAfterReinitialisingAndOnlyTheLatestOne) {
    Configure();
    std::vector<std::string> heard;
    LocalizationSettings::SelectedLocaleChanged().Add([&](const Locale& l) { heard.push_back(l.Identifier().Code()); });
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("fr"));
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
    // Three changes within one frame, fr, en and fr, lead to a single announcement of the last one
    // on the next step.
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("fr"));
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("fr"));  // no change
    EXPECT_TRUE(heard.empty());
    m_Player.Step();
    EXPECT_EQ(heard, std::vector<std::string>{"fr"});

    // Now the listener is called inside SetSelectedLocale, with no step in between.
    LocalizationSettings::SetInitializeSynchronously(true);
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
    EXPECT_EQ(heard, (std::vector<std::string>{"fr", "en"}));
}

TEST_F(LocalizationTest, StringEventReformatsWhenTheLocaleChanges) {
    Configure();
    auto* go = engine::GameObject::Create("Label");
    // Kept inactive during setup, so activation gives one update with the reference and arguments
    // complete, instead of updates for half-set states.
    go->SetActive(false);
    auto* label = go->AddComponent<LocalizeStringEvent>();
    std::vector<std::string> shown;
    label->OnUpdateString.Add([&](const std::string& text) { shown.push_back(text); });
    label->StringReference().SetReference("UI", "welcome");
    label->StringReference().SetArguments({FormatValue("Ann")});
    go->SetActive(true);
    EXPECT_EQ(shown, std::vector<std::string>{"Welcome, Ann!"});

    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("fr"));
    m_Player.Step();
    EXPECT_EQ(shown.back(), "Bienvenue, Ann !");

    // Disabled, it neither listens nor shows.
    label->set_enabled(false);
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("en"));
    m_Player.Step();
    // Both the locale and the entry have changed while disabled. The count stays at 2, and
    // enabling shows the combined result, "Zed" from the English table.
    label->StringReference().SetTableEntryReference("hero_name");
    EXPECT_EQ(shown.size(), 2u);
    label->set_enabled(true);
    EXPECT_EQ(shown.back(), "Zed");
    // A reference change while enabled refreshes at once.
    label->StringReference().SetTableEntryReference("welcome");
    // The arguments outlived the detour through another entry, so {0} is Ann again.
    EXPECT_EQ(shown.back(), "Welcome, Ann!");
}

TEST_F(LocalizationTest, GlobalVariablesMayBeLocalisedStringsAndSelfReferenceEnds) {
    Configure();
    auto global = std::make_shared<VariablesGroup>();
    // "title" asks for global.hero, which looks up hero_name and yields "Zed".
    global->Add("hero", std::make_shared<LocalizedStringVariable>(LocalizedString("UI", "hero_name")));
    // Each expansion of "loop" writes "again " and asks for itself again, so just the nesting
    // limit ends it.
    global->Add("loop", std::make_shared<LocalizedStringVariable>(LocalizedString("UI", "loop")));
    LocalizationSettings::GetSmartFormatter().AddGroup("global", global);
    EXPECT_EQ(LocalizedString("UI", "title").GetLocalizedString(), "Zed the brave");
    std::string looped = LocalizedString("UI", "loop").GetLocalizedString();
    // rfind with position 0 tests for a prefix. The number of repeats is left open.
    EXPECT_EQ(looped.rfind("again again", 0), 0u) << looped;
    EXPECT_TRUE(m_Player.log().Contains("nested more than"));
}

TEST_F(LocalizationTest, MissingTablesAndEntriesGiveAMessage) {
    Configure();
    // A missing entry gives a text naming the key and the table instead of an empty string. A
    // missing table gives the same text and is logged too.
    EXPECT_EQ(LocalizedString("UI", "nope").GetLocalizedString(), "No translation found for 'nope' in UI");
    EXPECT_EQ(LocalizedString("Missing", "x").GetLocalizedString(), "No translation found for 'x' in Missing");
    EXPECT_TRUE(m_Player.log().Contains("no string table Missing for locale en"));
    // The default table stands in for an empty table reference.
    EXPECT_EQ(LocalizedString("", "hero_name").GetLocalizedString(), "Zed");
}

TEST(TextCase, UpperCasesLatinGreekAndCyrillicAndKeepsTheRest) {
    struct Row {
        const char* in;
        const char* out;
    };
    // "ÿ" is the odd one in Latin-1, since its capital lies outside that block. Text without case
    // and bytes that are not valid UTF-8 must come through unchanged.
    for (const Row& row : {Row{"hello, World 1", "HELLO, WORLD 1"}, Row{"héllo ÿ", "HÉLLO Ÿ"}, Row{"ąčę", "ĄČĘ"},
                           Row{"σοφία", "ΣΟΦΊΑ"}, Row{"привет", "ПРИВЕТ"}, Row{"日本", "日本"}, Row{"\xff\xfe", "\xff\xfe"}})
        EXPECT_EQ(ToUpper(row.in), row.out) << row.in;
}

}  // namespace
