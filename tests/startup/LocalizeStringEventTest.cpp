/*
 * Exercises the component that resolves a localized string reference and passes the text to its
 * listeners. The fixture wakes one label with a listener already attached, so every test starts
 * with a single recorded text, "Welcome Ann", in m_Shown. The tests then change arguments, key,
 * collection or locale, and use the last entry and the number of entries to tell a refresh from a
 * call that did nothing.
 */
#include "engine/core/GameObject.h"
#include "engine/localization/LocalizationTestSupport.h"
#include "startup/localization/CvLocalizeStringEvent.h"
#include "startup/localization/CvLocalizeUtil.h"

namespace {

using namespace engine::localization;
using CV::CvLocalizeStringEvent;

class LocalizeStringEventTest : public localization_testing::LocalizationFixture {
protected:
    LocalizeStringEventTest() {
        CV::CvLocalizeUtil::Reset();
        AddTables({{"UI_en", {{"title", "Welcome {0}"}, {"plain", "straße"}}},
                   {"UI_fr", {{"title", "Bienvenue {0}"}, {"plain", "rue"}}},
                   {"Shop_en", {{"buy", "Buy {0}"}}}});
        LocalizationConfig config;
        config.locales = {Locale("en", "English"), Locale("fr", "French")};
        config.defaultTable = "UI";
        LocalizationSettings::Configure(config);

        auto* go = engine::GameObject::Create("Label");
        // Inactive during setup, so reference, arguments and listener are in place before
        // activation sends the first text. A listener added after that would miss it.
        go->SetActive(false);
        m_Label = go->AddComponent<CvLocalizeStringEvent>();
        m_Label->StringReference().SetReference("UI", "title");
        m_Label->StringReference().SetArguments({"Ann"});
        m_Label->OnUpdateString.Add([this](const std::string& text) { m_Shown.push_back(text); });
        go->SetActive(true);
    }
    ~LocalizeStringEventTest() override { CV::CvLocalizeUtil::Reset(); }
    CvLocalizeStringEvent* m_Label = nullptr;
    std::vector<std::string> m_Shown;
};

TEST_F(LocalizeStringEventTest, ShowsTheTextAndReformatsOnLocaleChange) {
    EXPECT_EQ(m_Label->originCollection(), "UI");
    EXPECT_EQ(m_Shown, std::vector<std::string>{"Welcome Ann"});
    m_Label->SetArgs({"Bo"});
    EXPECT_EQ(m_Shown.back(), "Welcome Bo");
    LocalizationSettings::SetSelectedLocale(LocalizationSettings::GetLocale("fr"));
    m_Player.Step();
    EXPECT_EQ(m_Shown.back(), "Bienvenue Bo");
    // One text each for waking, SetArgs and the locale change; a double refresh would show here.
    EXPECT_EQ(m_Shown.size(), 3u);
}

TEST_F(LocalizeStringEventTest, UpperCaseAppliesToEveryUpdate) {
    m_Label->m_ToUpper = true;
    m_Label->SetString("plain");
    // Upper-casing goes letter by letter: ß stays and is not expanded to SS.
    EXPECT_EQ(m_Shown.back(), "STRAßE");
    m_Label->SetString("title", {"ann"});
    EXPECT_EQ(m_Shown.back(), "WELCOME ANN");
}

TEST_F(LocalizeStringEventTest, SetStringRefreshesOnceAndABlankKeyMeansNoEntry) {
    m_Label->SetString("title", {"Cy"});  // same reference, new arguments
    EXPECT_EQ(m_Shown, (std::vector<std::string>{"Welcome Ann", "Welcome Cy"}));
    m_Label->SetString("plain");
    EXPECT_EQ(m_Shown.size(), 3u);
    // Spaces alone count as blank: the reference is emptied and listeners get no text.
    m_Label->SetString("   ");
    EXPECT_TRUE(m_Label->StringReference().IsEmpty());
    EXPECT_EQ(m_Shown.size(), 3u);
}

TEST_F(LocalizeStringEventTest, SetOtherStringNeedsAnExistingCollection) {
    // The refused call changes nothing: table, argument "Ann" and the count of one text all stay.
    m_Label->SetOtherString("Nowhere", "buy", {"x"});
    EXPECT_TRUE(m_Player.log().Contains("本地化Collection [Nowhere] 不存在, 请先创建"));
    EXPECT_EQ(m_Label->StringReference().TableReference(), "UI");
    EXPECT_EQ(m_Label->StringReference().Arguments()[0].ToText(), "Ann");
    EXPECT_EQ(m_Shown.size(), 1u);

    m_Label->SetOtherString("Shop", "buy", {"a sword"});
    EXPECT_EQ(m_Shown.back(), "Buy a sword");
    // Same table and key as before, so only the new argument can cause this refresh.
    m_Label->SetOtherString("Shop", "buy", {"a shield"});
    EXPECT_EQ(m_Shown.back(), "Buy a shield");
    // The origin stays the collection it woke with.
    EXPECT_TRUE(m_Label->CheckCollectionHasKey("plain"));
    EXPECT_FALSE(m_Label->CheckCollectionHasKey("buy"));
}

}  // namespace
