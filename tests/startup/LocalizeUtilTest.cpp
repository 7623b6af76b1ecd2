/*
 * Checks key lookup, formatting, locale switching, global variables and the Lua binding against
 * small in-memory tables. Lookups go through a static cache of tables, which is dropped when a
 * locale change is announced: within LoadLocale itself, or on the next player step after
 * SetSelectedLocale. The preference key is cached as well, and ClearLocalization forgets both.
 * Because this state outlives a test, the fixture resets it on construction and destruction.
 */
#include <fstream>
#include <sstream>

#include "engine/assets/PlayerPrefs.h"
#include "engine/localization/LocalizationTestSupport.h"
#include "engine/localization/LocalizedString.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "startup/localization/CvLocalizeUtil.h"
#include "startup/localization/Localization_lua.h"

namespace {

using namespace engine::localization;
using CV::CvLocalizeUtil;

class LocalizeUtilTest : public localization_testing::LocalizationFixture {
protected:
    LocalizeUtilTest() {
        CvLocalizeUtil::Reset();
        // The selector asks through this lambda, so a test changes the system language by
        // assigning m_SystemLanguage.
        SystemLocaleSelector::SetSystemLanguageSource([this] { return m_SystemLanguage; });
        AddTables({{"UI_en",
                    {{"hello", "Hello"}, {"bye", "Goodbye"}, {"progress", "Loaded {0} of {1}"}, {"caf", "café {0}"},
                     {"tip_value", "Tip: {0:localize_key()}"}, {"tip_bare", "Tip: {0:localize_key}"},
                     {"tip_fixed", "Tip: {0:localize_key(bye)}"}, {"greet", "Hi {global.hero}{0}"}, {"hero_a", "Ann"},
                     {"hero_b", "Bea"}}},
                   {"UI_fr", {{"hello", "Bonjour"}}},
                   {"Items_en", {{"sword", "Sword"}}}});
        // Order matters: with two preference selectors, the key in use is that of the last one,
        // "locale-choice", not "first-key".
        Configure({std::make_shared<PlayerPrefLocaleSelector>("first-key"), std::make_shared<PlayerPrefLocaleSelector>("locale-choice"),
                   std::make_shared<SystemLocaleSelector>()});
    }
    ~LocalizeUtilTest() override {
        CvLocalizeUtil::Reset();
        // The source captured this fixture and would read a destroyed member if it stayed
        // installed.
        SystemLocaleSelector::SetSystemLanguageSource(nullptr);
    }
    // Replaces the settings only. What CvLocalizeUtil has cached, such as the preference key,
    // survives a second call within a test.
    void Configure(std::vector<std::shared_ptr<IStartupLocaleSelector>> selectors) {
        LocalizationConfig config;
        config.locales = {Locale("en", "English"), Locale("fr", "French")};
        config.startupSelectors = std::move(selectors);
        config.defaultTable = "UI";
        LocalizationSettings::Configure(config);
    }
    // Reads the file on disk instead of asking PlayerPrefs, so it shows what was really saved. A
    // file that cannot be opened gives an empty string.
    static std::string PrefsFile() {
        std::ifstream in(engine::Application::prefsPath());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string m_SystemLanguage = "en-GB";
};

TEST_F(LocalizeUtilTest, WithoutArgumentsTheRawTextWithArgumentsTheFormattedOne) {
    EXPECT_EQ(CvLocalizeUtil::GetLocalizeString("progress"), "Loaded {0} of {1}");
    EXPECT_EQ(CvLocalizeUtil::GetLocalizeString("progress", {3, 5}), "Loaded 3 of 5");
    EXPECT_EQ(CvLocalizeUtil::GetLocalizeStringByTableAndKey("Items", "sword"), "Sword");
    // The argument comes out in capitals too, so upper-casing has to follow formatting; the
    // accented é is converted as well.
    EXPECT_EQ(CvLocalizeUtil::GetLocalizeStringToUpper("caf", {"au lait"}), "CAFÉ AU LAIT");
}

TEST_F(LocalizeUtilTest, MissingKeysAndCollectionsGiveTheNotFoundText) {
    EXPECT_EQ(CvLocalizeUtil::GetLocalizeString("nokey"), "Localization key nokey Not Found");
    // The text names the key, not the collection, and the argument has no effect on it.
    EXPECT_EQ(CvLocalizeUtil::GetLocalizeStringByTableAndKey("Nothing", "sword", {1}), "Localization key sword Not Found");
    // The missing collection is cached as missing, and asked for once.
    CvLocalizeUtil::GetLocalizeStringByTableAndKey("Nothing", "other");
    // A null entry stands for a known miss. The second lookup finds it and does not search again,
    // which keeps the log at one line.
    ASSERT_TRUE(CvLocalizeUtil::tableDict().count("Nothing"));
    EXPECT_EQ(CvLocalizeUtil::tableDict().at("Nothing"), nullptr);
    EXPECT_EQ(m_Player.log().Count("no string table Nothing"), 1u);
}

TEST_F(LocalizeUtilTest, TheLocalizeKeyFormatterTranslatesTheValueOrItsOptions) {
    struct Row {
        const char* key;
        const char* value;
        const char* expected;
    };
    // The argument is itself a key: "hello" in tip_value is looked up and gives "Tip: Hello". In
    // tip_fixed the options name the key "bye", so the argument "hello" is ignored. A failed inner
    // lookup puts its not-found text inside the outer sentence.
    for (const Row& row : {Row{"tip_value", "hello", "Tip: Hello"}, Row{"tip_bare", "bye", "Tip: Goodbye"},
                           Row{"tip_fixed", "hello", "Tip: Goodbye"}, Row{"tip_value", "nokey", "Tip: Localization key nokey Not Found"}})
        EXPECT_EQ(CvLocalizeUtil::GetLocalizeString(row.key, {row.value}), row.expected) << row.key;
}

TEST_F(LocalizeUtilTest, CachedTablesAnswerUntilTheLocaleChangeIsAnnounced) {
    EXPECT_EQ(CvLocalizeUtil::GetLocalizeString("hello"), "Hello");
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("fr"));
    // The selection has changed, but the English table is still cached. The step announces the
    // change and empties the cache, so the next lookup loads the French table.
    EXPECT_EQ(CvLocalizeUtil::GetLocalizeString("hello"), "Hello");
    m_Player.Step();
    EXPECT_EQ(CvLocalizeUtil::GetLocalizeString("hello"), "Bonjour");
}

TEST_F(LocalizeUtilTest, LoadLocaleStoresTheChoiceAndSwitchesAtOnce) {
    std::vector<std::string> seen;
    CvLocalizeUtil::AddLocaleChangedCallback([&](const Locale& l) {
        // The cache is already empty: the callback reads the new locale's texts.
        seen.push_back(l.Identifier().Code() + ":" + CvLocalizeUtil::GetLocalizeString("hello"));
    });
    EXPECT_EQ(CvLocalizeUtil::GetLocalizeString("hello"), "Hello");
    CvLocalizeUtil::LoadLocale("fr");
    EXPECT_EQ(seen, std::vector<std::string>{"fr:Bonjour"});
    EXPECT_FALSE(LocalizationSettings::InitializeSynchronously());
    // The last preference selector's key, saved to the file.
    EXPECT_EQ(CvLocalizeUtil::GetPlayerPrefLocaleKey(), "locale-choice");
    EXPECT_NE(PrefsFile().find("\"locale-choice\""), std::string::npos);

    // An unknown code must leave the stored choice, the selected locale and the callback count as
    // they were.
    CvLocalizeUtil::LoadLocale("de");
    CvLocalizeUtil::LoadLocale("FR");  // codes match exactly
    EXPECT_EQ(engine::PlayerPrefs::GetString("locale-choice"), "fr");
    EXPECT_EQ(LocalizationSettings::SelectedLocale().Identifier().Code(), "fr");
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(LocalizeUtilTest, GlobalVariablesPointAtOtherKeys) {
    auto global = std::make_shared<VariablesGroup>();
    // The variable holds a reference to a key, not a text. Pointing it at "hero_b" is enough to
    // turn "Ann" into "Bea" in the same "greet" entry.
    global->Add("hero", std::make_shared<LocalizedStringVariable>(LocalizedString("UI", "hero_a")));
    LocalizationSettings::GetSmartFormatter().AddGroup("global", global);
    // The "!" is needed: without arguments the raw text would come back with {global.hero}
    // unresolved.
    EXPECT_EQ(CvLocalizeUtil::GetLocalizeString("greet", {"!"}), "Hi Ann!");
    CvLocalizeUtil::SetGlobalVariable("hero", "hero_b");
    EXPECT_EQ(CvLocalizeUtil::GetLocalizeString("greet", {"!"}), "Hi Bea!");
    CvLocalizeUtil::SetGlobalVariable("nobody", "hero_a");
    EXPECT_TRUE(m_Player.log().Contains("the global variable nobody is not a localised string"));
}

TEST_F(LocalizeUtilTest, SystemLanguageIsValidWhenTheSystemSelectorFindsALocale) {
    struct Row {
        const char* language;
        bool withSelector;
        bool valid;
    };
    // "fr-FR" has no locale of its own but is matched by "fr". "de-DE" and an empty language match
    // nothing, and the last row fails despite a usable language because no system selector is
    // configured.
    for (const Row& row : {Row{"fr-FR", true, true}, Row{"en", true, true}, Row{"de-DE", true, false}, Row{"", true, false},
                           Row{"fr-FR", false, false}}) {
        m_SystemLanguage = row.language;
        auto prefs = std::make_shared<PlayerPrefLocaleSelector>();
        if (row.withSelector)
            Configure({prefs, std::make_shared<SystemLocaleSelector>()});
        else
            Configure({prefs});
        EXPECT_EQ(CvLocalizeUtil::CheckSystemLanguageIsValid(), row.valid) << row.language;
    }
}

TEST_F(LocalizeUtilTest, ClearLocalizationForgetsTablesKeyAndSelection) {
    CvLocalizeUtil::LoadLocale("fr");
    EXPECT_EQ(CvLocalizeUtil::GetLocalizeString("hello"), "Bonjour");
    Configure({std::make_shared<PlayerPrefLocaleSelector>("other-key")});
    EXPECT_EQ(CvLocalizeUtil::GetPlayerPrefLocaleKey(), "locale-choice");  // read once
    // Without this call the old key would stay in use and "other-key" would never be read.
    CvLocalizeUtil::ClearLocalization();
    EXPECT_TRUE(CvLocalizeUtil::tableDict().empty());
    EXPECT_EQ(CvLocalizeUtil::GetPlayerPrefLocaleKey(), "other-key");
    // "other-key" holds nothing: the first locale is chosen again.
    EXPECT_EQ(CvLocalizeUtil::GetLocalizeString("hello"), "Hello");
}

TEST_F(LocalizeUtilTest, ScriptsPassAnyNumberOfValues) {
    // Registration comes before ApplyAll, which puts the bindings into this environment.
    CV::RegisterLocalizationLua();
    engine::lua::Env env;
    engine::lua::Binders::ApplyAll(env);
    auto text = [&](const char* chunk) { return env.DoString(chunk)[0].As<std::string>(); };
    EXPECT_EQ(text("return CV.CvLocalizeUtil.GetLocalizeString('progress')"), "Loaded {0} of {1}");
    EXPECT_EQ(text("return CV.CvLocalizeUtil.GetLocalizeString('progress', 'a', 'b')"), "Loaded a of b");
    // Whole numbers from a script print without a fraction, "3" and not "3.0", while 2.5 keeps its
    // own.
    EXPECT_EQ(text("return CV.CvLocalizeUtil.GetLocalizeString('progress', 3, 2.5)"), "Loaded 3 of 2.5");
    EXPECT_EQ(text("return CV.CvLocalizeUtil.GetLocalizeString('tip_value', 'bye')"), "Tip: Goodbye");
    EXPECT_EQ(text("return CV.CvLocalizeUtil.GetLocalizeStringByTableAndKey('Items', 'sword', true)"), "Sword");
    // The callback writes a global because a later chunk reads it; a local would be gone by then.
    // LoadLocale runs the callback before it returns, so no player step is needed.
    env.DoString(R"(
        CV.CvLocalizeUtil.AddLocaleChangedCallback(function(locale) heard = locale.Identifier.Code end)
        CV.CvLocalizeUtil.LoadLocale('fr'))");
    EXPECT_EQ(text("return heard"), "fr");
    EXPECT_EQ(text("return CV.CvLocalizeUtil.GetPlayerPrefLocaleKey()"), "locale-choice");
}

}  // namespace
