// The loading panel: dialogs, tips rotation, the version line and the scripts' LoginTool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/PlayerPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widgets.h"
#include "framework/events/MessengerEvents.h"
#include "net/services/AIHelpManager.h"
#include "startup/content/AddressableManager.h"
#include "startup/content/BuiltinConfig.h"
#include "startup/loading/GameLoginPanel.h"
#include "startup/loading/LoginPanelTypes.h"
#include "startup/loading/LoginTool.h"
#include "startup/version/VersionTxtKeys.h"
#include "support/TestPlayer.h"

namespace CV {
namespace {

using engine::GameObject;
using engine::ui::Text;

struct ReadyChat : Quorv::AIHelp::IAIHelpSystem {
    bool isInitialized() const override { return ready; }
    void Initialize() override { ready = true; }
    void StartUnreadMessageCountPolling(CountCallback) override {}
    bool ready = true;
};

Text* AddText(GameObject* parent, const std::string& name) {
    auto* go = GameObject::Create<engine::ui::RectTransform>(name);
    go->transform()->SetParent(parent->transform(), false);
    return go->AddComponent<Text>();
}

// The panel as the template would make it: texts, a slider and the dialog, built in code.
GameObject* BuildPanel() {
    // The component is added first and its references are filled in afterwards, so code that runs
    // during AddComponent finds them unset.
    auto* root = GameObject::Create<engine::ui::RectTransform>("GameLoginPanel");
    auto* panel = root->AddComponent<GameLoginPanel>();
    auto* sliderObject = GameObject::Create<engine::ui::RectTransform>("Slider");
    sliderObject->transform()->SetParent(root->transform(), false);
    panel->m_Slider = engine::ObjRef<engine::ui::Slider>(sliderObject->AddComponent<engine::ui::Slider>());
    panel->m_Tips = engine::ObjRef<Text>(AddText(root, "Tips"));
    panel->m_ResVersion = engine::ObjRef<Text>(AddText(root, "ResVersion"));
    panel->m_PrivacyPolicyTxt = engine::ObjRef<Text>(AddText(root, "Privacy"));
    panel->m_UserUid = engine::ObjRef<Text>(AddText(root, "UserUid"));
    panel->m_GameTips = engine::ObjRef<Text>(AddText(root, "GameTips"));
    auto* dialog = GameObject::Create<engine::ui::RectTransform>("Dialog");
    dialog->transform()->SetParent(root->transform(), false);
    // Starts hidden, as dialogShown() is expected to turn true only through ShowDialog. The four
    // texts below are its children and so show and hide with it.
    dialog->SetActive(false);
    panel->m_Dialog = engine::ObjRef<GameObject>(dialog);
    panel->m_Title = engine::ObjRef<Text>(AddText(dialog, "Title"));
    panel->m_Content = engine::ObjRef<Text>(AddText(dialog, "Content"));
    panel->m_ConfirmTxt = engine::ObjRef<Text>(AddText(dialog, "ConfirmTxt"));
    panel->m_CancelTxt = engine::ObjRef<Text>(AddText(dialog, "CancelTxt"));
    // Two different ids let a test tell from the chats list whether help or privacy opened the
    // chat.
    panel->m_EntranceId = "E_loading";
    panel->m_PrivacyEntranceId = "E_privacy";
    return root;
}

// Panel, hooks, provider and version texts are static and outlive a test, so SetUp installs what
// the tests need and TearDown takes it all out again. The hooks capture the fixture, which makes
// the cleanup necessary and not just tidy.
class LoginPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameLoginPanel::ResetStatics();
        GameLoginPanel::SetCreator([this] {
            // Counting the calls lets a test show which operations create a panel and which leave
            // it alone.
            ++created;
            return BuildPanel();
        });
        GameLoginPanel::SetSupportChatOpener([this](const std::string& id) { chats.push_back(id); });
        // Resolves a key to itself in angle brackets, "Policy_0001" to "<Policy_0001>", so
        // expectations can name the key without any language tables.
        VersionTxtKeys::SetResolver([](const std::string& key) { return "<" + key + ">"; });
        MessengerEvent<BtnReleaseCallback>::AddListener(MessengerType::ON_BTN_RELEASE, buttons);
    }
    void TearDown() override {
        // Takes the same member that was added. It captures this fixture, so it must be gone
        // before the fixture is destroyed.
        MessengerEvent<BtnReleaseCallback>::RemoveListener(MessengerType::ON_BTN_RELEASE, buttons);
        // The installed pointer refers to the chat member, which dies with the fixture.
        Quorv::AIHelp::AIHelpManager::set_aiHelpSystem(nullptr);
        ILoginPanel::SetProvider({});
        GameLoginPanel::ResetStatics();
        VersionTxtKeys::SetResolver({});
        VersionTxtKeys::Clear();
        VersionTxtKeys::ClearRandomTips();
        Corvane::Addressable::AddressableManager::Reset();
        Corvane::Addressable::BuiltinConfig::ResetInstance();
    }

    // An unset reference gives a visible marker, so the comparison fails with a readable message
    // instead of dereferencing null.
    static std::string TextOf(const engine::ObjRef<Text>& text) { return text ? text->text() : "<none>"; }

    // Each step is a quarter of a second, the base for the frame counts in the tips test. Declared
    // first, the player is built before the other members and destroyed after them.
    testing_support::TestPlayer player{0.25};
    int created = 0;
    std::vector<std::string> chats;
    std::vector<std::string> buttonIds;
    BtnReleaseCallback buttons{[this](std::string id, bool) { buttonIds.push_back(std::move(id)); }};
    ReadyChat chat;
};

TEST_F(LoginPanelTest, ANewDialogReplacesTheShownOne) {
    GameLoginPanel* panel = GameLoginPanel::Instance();
    ASSERT_NE(panel, nullptr);
    std::vector<std::string> ran;
    panel->ShowDialog("first", "ok1", [&] { ran.push_back("confirm1"); }, "no1", [&] { ran.push_back("cancel1"); }, true, "T1");
    // Overwrites texts and callbacks together. The first dialog is dropped without running either
    // of its callbacks, so only "confirm2" is recorded.
    panel->ShowDialog("second", "ok2", [&] { ran.push_back("confirm2"); }, "no2", [&] { ran.push_back("cancel2"); }, true, "");
    EXPECT_TRUE(panel->dialogShown());
    EXPECT_EQ(TextOf(panel->m_Title), "<Login_Errors9>") << "an empty title is the default title";
    EXPECT_EQ(TextOf(panel->m_Content), "second");
    EXPECT_EQ(TextOf(panel->m_ConfirmTxt), "ok2");
    EXPECT_EQ(TextOf(panel->m_CancelTxt), "no2");
    panel->OnDialogConfirmClick();
    EXPECT_EQ(ran, std::vector<std::string>{"confirm2"});
    EXPECT_FALSE(panel->dialogShown());
}

TEST_F(LoginPanelTest, AConfirmThatShowsTheNextDialogKeepsItShown) {
    GameLoginPanel* panel = GameLoginPanel::Instance();
    ASSERT_NE(panel, nullptr);
    // The confirm callback opens a dialog while the click is still being handled. Hiding the
    // dialog after the callback would close "next" at once, so the old one has to be closed before
    // the callback runs.
    panel->ShowDialog("first", "ok", [&] { panel->ShowDialog("next", "ok", {}, "no", {}, true, "T"); }, "no", {}, true, "T");
    panel->OnDialogConfirmClick();
    EXPECT_TRUE(panel->dialogShown());
    EXPECT_EQ(TextOf(panel->m_Content), "next");
}

TEST_F(LoginPanelTest, ACancelThatDoesNotCloseOpensHelpAndKeepsTheDialog) {
    Quorv::AIHelp::AIHelpManager::set_aiHelpSystem(&chat);
    GameLoginPanel* panel = GameLoginPanel::Instance();
    ASSERT_NE(panel, nullptr);
    int retries = 0;
    // The false makes cancel leave the dialog open. Its callback has to survive the click too,
    // since the second press must open help again, and confirm still closes the dialog as usual.
    panel->ShowDialog("failed", "retry", [&] { ++retries; }, "help", [&] { panel->OnHelpClick(); }, false, "");
    panel->OnDialogCancelClick();
    EXPECT_TRUE(panel->dialogShown()) << "the dialog still waits for retry";
    EXPECT_EQ(chats, std::vector<std::string>{"E_loading"});
    EXPECT_EQ(buttonIds, std::vector<std::string>{"aihelp_loading"});
    panel->OnDialogCancelClick();
    EXPECT_EQ(chats.size(), 2u) << "help can be pressed again";
    panel->OnDialogConfirmClick();
    EXPECT_EQ(retries, 1);
    EXPECT_FALSE(panel->dialogShown());
}

TEST_F(LoginPanelTest, HelpAndPrivacyOpenTheChatOnlyWhenItIsReady) {
    GameLoginPanel* panel = GameLoginPanel::Instance();
    ASSERT_NE(panel, nullptr);
    // No chat system is installed yet. Help broadcasts its button id even so, while privacy
    // reports nothing.
    panel->OnHelpClick();
    panel->OnPrivacyClick();
    EXPECT_TRUE(chats.empty()) << "before the support chat started";
    EXPECT_EQ(buttonIds, std::vector<std::string>{"aihelp_loading"}) << "help still reports its button";
    Quorv::AIHelp::AIHelpManager::set_aiHelpSystem(&chat);
    panel->OnPrivacyClick();
    EXPECT_EQ(chats, std::vector<std::string>{"E_privacy"});
}

TEST_F(LoginPanelTest, TipsRotateEveryThreeAndAHalfSecondsUntilThePreloadEnds) {
    GameLoginPanel* panel = GameLoginPanel::Instance();
    ASSERT_NE(panel, nullptr);
    player.Step();
    std::string first = TextOf(panel->m_GameTips);
    EXPECT_EQ(first.rfind("<Login_tips", 0), 0u) << "the first frame shows a tip: " << first;
    int frames = 0;
    // The limit of 20 frames makes a rotation that never happens fail the check below instead of
    // looping forever.
    while (TextOf(panel->m_GameTips) == first && frames < 20) {
        player.Step();
        ++frames;
    }
    // 3.5 s / 0.25 s = 14 frames. The next tip must also differ from the first: a repeat would
    // keep the loop running to its limit.
    EXPECT_EQ(frames, 14) << "a different tip follows after 3.5 seconds of quarter-second frames";
    std::string second = TextOf(panel->m_GameTips);
    Messenger::Broadcast<>(MessengerType::ON_PRELOAD_END);
    // 20 frames are 5 seconds, longer than one interval, so a rotation still running would have
    // changed the tip.
    player.Step(20);
    EXPECT_EQ(TextOf(panel->m_GameTips), second) << "no rotation after the preload";
    // Setting a tip directly still works after the rotation has ended, and nothing overwrites it.
    panel->UpdateGameTips("script tip");
    player.Step(20);
    EXPECT_EQ(TextOf(panel->m_GameTips), "script tip");
}

TEST_F(LoginPanelTest, TheVersionLineShowsTheContentVersion) {
    Corvane::Addressable::AddressableManager::InitCatalogCustomData("1.2.0", "1.2.0.7", false);
    GameLoginPanel* panel = GameLoginPanel::Instance();
    ASSERT_NE(panel, nullptr);
    player.Step();
    EXPECT_EQ(TextOf(panel->m_ResVersion), "V 1.2.0.7");
    EXPECT_EQ(TextOf(panel->m_PrivacyPolicyTxt), "<Policy_0001>");
    // Moves the slider off zero first; otherwise the final check could not tell a reset by
    // ShowLoginPanel from a slider that was never touched.
    panel->UpdateProgress(0.6f);
    LoginTool::ShowLoginPanel("uid-42", "2.0.0.1");
    EXPECT_EQ(TextOf(panel->m_UserUid), "uid-42");
    EXPECT_EQ(TextOf(panel->m_ResVersion), "V 2.0.0.1");
    EXPECT_FLOAT_EQ(panel->m_Slider->value(), 0.0f);
}

TEST_F(LoginPanelTest, LoginToolCreatesThePanelOnlyWhenItShowsSomething) {
    LoginTool::CloseLoginPanel();
    EXPECT_EQ(created, 0) << "closing never creates a panel";
    LoginTool::UpdateLoginTips("checking");
    ASSERT_EQ(created, 1);
    // Unlike Instance(), current() only returns an existing panel, so looking here does not
    // disturb the count in created.
    GameLoginPanel* panel = GameLoginPanel::current();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf(panel->m_Tips), "checking");
    LoginTool::UpdateLoginProgress(0.25f);
    EXPECT_FLOAT_EQ(panel->m_Slider->value(), 0.25f);
    LoginTool::CloseLoginPanel();
    // A second close finds no panel and must do nothing. The first one already cleared current(),
    // before any frame has passed.
    LoginTool::CloseLoginPanel();
    EXPECT_EQ(GameLoginPanel::current(), nullptr);
    player.Step();
    LoginTool::UpdateLoginGameTips("tip");
    EXPECT_EQ(created, 2) << "the next use makes a new panel";
}

TEST_F(LoginPanelTest, APanelThatCannotBeMadeIsLoggedAndNull) {
    // A creator may return null. Instance() then logs it and hands null on, so callers have to
    // check the result.
    GameLoginPanel::SetCreator([] { return nullptr; });
    EXPECT_EQ(GameLoginPanel::Instance(), nullptr);
    EXPECT_EQ(player.log().Count("the instantiated login panel object is null"), 1u);
    GameLoginPanel::SetCreator({});
    EXPECT_EQ(GameLoginPanel::Instance(), nullptr) << "no content system: the template cannot be instantiated";
    LoginTool::UpdateLoginTips("x");  // no panel, no crash
}

TEST_F(LoginPanelTest, TheStartupProceduresReachThePanelThroughTheSeam) {
    // Installs the provider behind ILoginPanel::Instance(). Asking the seam creates the concrete
    // panel, which is why both pointers match; TearDown removes the provider again.
    RegisterLoginPanel();
    ILoginPanel* seam = ILoginPanel::Instance();
    ASSERT_EQ(seam, GameLoginPanel::current());
    seam->UpdateTips("from the version check");
    EXPECT_EQ(TextOf(GameLoginPanel::current()->m_Tips), "from the version check");
}

TEST_F(LoginPanelTest, ScriptsDriveThePanelThroughLoginTool) {
    RegisterLoginPanel();
    engine::lua::Env env;
    engine::lua::Binders::ApplyAll(env);
    env.DoString("CV.LoginTool.UpdateLoginTips('from lua'); CV.LoginTool.UpdateLoginProgress(0.5)", "login");
    GameLoginPanel* panel = GameLoginPanel::current();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextOf(panel->m_Tips), "from lua");
    // A table where a number is expected makes the script call fail with an error result, and the
    // panel stays usable for the close that follows.
    EXPECT_FALSE(env.TryDoString("CV.LoginTool.UpdateLoginProgress({})", "bad").Ok());
    env.DoString("CV.LoginTool.CloseLoginPanel()", "close");
    EXPECT_EQ(GameLoginPanel::current(), nullptr);
}

TEST_F(LoginPanelTest, ThePreloadUrlCarriesPercentEncodedValues) {
    // {0} to {5} take the channel, the platform in lower case, both versions, the encoded puid and
    // the time. In "p 1&x=y" the space, & and = become %20, %26 and %3D, so the value cannot split
    // the query. Other text is encoded per UTF-8 byte: E4 BD A0 gives %E4%BD%A0. An index without
    // a value, such as {6}, stays as written.
    struct Case {
        std::string format;
        std::string puid;
        std::string expected;
    };
    const Case cases[] = {
        {"https://cdn.example.com/{0}/{1}/{2}/{3}?puid={4}&t={5}", "p 1&x=y",
         "https://cdn.example.com/7/android/1.2.0/1.2.0.7?puid=p%201%26x%3Dy&t=63900000000.5"},
        {"x?p={4}", "\xE4\xBD\xA0", "x?p=%E4%BD%A0"},
        {"x?missing={6}&c={0}", "", "x?missing={6}&c=7"},
    };
    for (const auto& c : cases) {
        // The time must appear in full as 63900000000.5; default stream formatting would shorten
        // it to 6.39e+10.
        EXPECT_EQ(LoginTool::FormatPreloadUrl(c.format, 7, "Android", "1.2.0", "1.2.0.7", c.puid, 63900000000.5), c.expected)
            << c.format;
    }
}

TEST_F(LoginPanelTest, GetPreloadUrlStringReadsTheBuildAndThePlayer) {
    player.WriteBuiltin(std::string(Corvane::Addressable::BuiltinConfig::kAssetName) + ".json",
                        R"({"$type": "Corvane.Addressable.BuiltinConfig", "m_PreloadUrl": "https://h/p?c={0}&v={3}&u={4}&t={5}",)"
                        R"( "m_Channel": 12})");
    // Drops any config loaded earlier, so the next access reads the file just written.
    Corvane::Addressable::BuiltinConfig::ResetInstance();
    // Registers the class that the "$type" entry in the file names.
    engine::AssetTypes::Register<Corvane::Addressable::BuiltinConfig>();
    Corvane::Addressable::AddressableManager::InitCatalogCustomData("1.2.0", "1.2.0.7", false);
    engine::PlayerPrefs::SetString("PLAYER_PUID_KEY", "a/b");
    std::string url = LoginTool::GetPreloadUrlString();
    // Only the start is compared, because the time at the end changes from run to run. Channel 12
    // comes from the config file, the version from the catalog data, and the stored id "a/b"
    // arrives as "a%2Fb".
    EXPECT_EQ(url.rfind("https://h/p?c=12&v=1.2.0.7&u=a%2Fb&t=", 0), 0u) << url;
    EXPECT_GT(url.size(), std::string("https://h/p?c=12&v=1.2.0.7&u=a%2Fb&t=").size()) << "a timestamp follows";
}

}  // namespace
}  // namespace CV

