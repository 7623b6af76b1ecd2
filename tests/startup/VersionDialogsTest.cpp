// The update dialogs on a recording loading panel, and the start-up texts behind them.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "framework/events/MessengerEvents.h"
#include "startup/loading/HeadlessLoginPanel.h"
#include "startup/version/VersionDialogs.h"
#include "startup/version/VersionProcedure.h"
#include "startup/version/VersionTxtKeys.h"
#include "support/TestPlayer.h"

namespace CV {
namespace {

using testing_support::TestPlayer;

// Replaces the three outside parties of a dialog: texts come from a counting resolver, the panel
// is a headless member, and button reports are collected from the message bus. All three are
// hooked up through process-wide setters that capture this fixture, so TearDown has to unhook them
// before the members die.
class VersionDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An ordinary key comes back in brackets, so an expected text names the key that was asked
        // for. The two keys with placeholders return a template instead, which lets the tests see
        // the formatted values.
        VersionTxtKeys::SetResolver([this](const std::string& key) -> std::string {
            ++resolved[key];
            if (key == VersionTxtKeys::HTTP_CONNECT_ERROR) return "error {0}: {1}";
            if (key == VersionTxtKeys::UPDATE_WITHOUT_WIFI_NOTE) return "size {0} MB";
            return "[" + key + "]";
        });
        ILoginPanel::SetProvider([this] { return &panel; });
        MessengerEvent<BtnReleaseCallback>::AddListener(MessengerType::ON_BTN_RELEASE, [this](std::string id, bool flush) {
            // A "!" at the end marks a report sent with the flush flag, so
            // "update_download_agree!" checks the id and the flag in one comparison.
            buttons.push_back(id + (flush ? "!" : ""));
        });
    }
    void TearDown() override {
        // Routines still waiting on a dialog go first, before the bus, the panel and the texts
        // they work with are taken away.
        engine::Routines::Clear();
        Messenger::Cleanup();
        ILoginPanel::SetProvider({});
        VersionTxtKeys::SetResolver({});
        VersionTxtKeys::Clear();
        VersionTxtKeys::ClearRandomTips();
        engine::Application::ClearQuitRequest();
    }

    TestPlayer player;
    HeadlessLoginPanel panel;
    std::vector<std::string> buttons;
    // Number of resolver calls for each key; reading it with [] adds a missing key with 0, which
    // matters wherever its size is checked.
    std::map<std::string, int> resolved;
};

// One row of the dialog table: what the panel must show, and what each of the two buttons must
// cause. The three lists hold the button reports expected on showing, on confirm and on cancel, in
// order.
struct DialogCase {
    const char* name;
    // A factory and not a finished routine, because each row is shown twice, once to cancel and
    // once to confirm.
    std::function<engine::Routine()> show;
    std::string title, body, confirm, cancel;
    bool cancelCloses;
    std::vector<std::string> onShow, onConfirm, onCancel;
    bool cancelQuits;
    bool cancelHelps;
};

TEST_F(VersionDialogsTest, EveryDialogShowsItsTextsAndEndsOnlyOnConfirm) {
    const std::string title = "[Login_Errors9]";
    // 12.346 must round to "12.35" and 0.5 must be padded to "0.50". The code 5000000000 does not
    // fit in 32 bits, so it proves that the code is not narrowed on its way into the text. In the
    // http row the message's markup comes out with three extra bytes after each "<"; that literal
    // is split before "color" because the hex escape would otherwise take the "c" as one more
    // digit.
    const DialogCase cases[] = {
        {"wifi with events", [] { return VersionDialogs::ShowWifiTipsDialog(12.346f, true); }, "[Login_dec7]", "size 12.35 MB",
         "[Common_word4]", "[Common_word5]", true, {"update_download_popup"}, {"update_download_agree!"},
         {"update_download_refuse!"}, true, false},
        {"wifi without events", [] { return VersionDialogs::ShowWifiTipsDialog(0.5f, false); }, "[Login_dec7]", "size 0.50 MB",
         "[Common_word4]", "[Common_word5]", true, {}, {}, {}, true, false},
        {"hash error", [] { return VersionDialogs::ShowHashWrongDialog(); }, title, "[Hotfix_file_hash_error]",
         "[Login_Errors2]", "[Login_dec15]", false, {}, {}, {"aihelp_loading!"}, false, true},
        {"new version", [] { return VersionDialogs::ShowUpdateAppDialog(); }, "[Login_dec7]", "[Login_dec8]", "[Login_dec9]",
         "[Common_word5]", true, {}, {}, {}, true, false},
        {"update address error", [] { return VersionDialogs::ShowUpdateAppUrlError(); }, title,
         "[Hotfix_app_download_url_error]", "[Hotfix_ignore]", "[Login_dec15]", false, {}, {}, {"aihelp_loading!"}, false, true},
        {"http error", [] { return VersionDialogs::ShowHttpErrorDialog(5000000000LL, "bad <color=red>x</color>"); }, title,
         "error 5000000000: bad <\xE2\x80\x8B" "color=red>x<\xE2\x80\x8B/color>", "[Login_Errors2]", "[Login_dec15]", false, {},
         {"update_http_error_retry!"}, {"update_http_error_help!", "aihelp_loading!"}, false, true},
        {"network error", [] { return VersionDialogs::ShowNetworkErrorDialog(); }, title, "[Login_Errors1]", "[Login_Errors2]",
         "[Login_dec15]", false, {}, {"update_network_error_retry!"}, {"update_network_error_help!", "aihelp_loading!"}, false,
         true},
        {"update check error", [] { return VersionDialogs::ShowUpdateCheckErrorDialog(); }, title, "[Login_Errors1]",
         "[Login_Errors2]", "[Login_dec15]", false, {}, {}, {"aihelp_loading!"}, false, true},
        {"download error", [] { return VersionDialogs::ShowDownloadErrorDialog(); }, title, "[Hotfix_download_error]",
         "[Login_Errors2]", "[Login_dec15]", false, {"update_download_error"}, {"update_download_retry!"},
         {"update_download_help!", "aihelp_loading!"}, false, true},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Cancel: the dialog's cancel action runs and the routine keeps waiting.
        panel.Clear();
        buttons.clear();
        // Start runs the routine up to its first wait, so the dialog is up without a frame being
        // stepped.
        auto waiting = engine::Routines::Start(c.show());
        ASSERT_TRUE(panel.dialogShown());
        const auto& d = *panel.current();
        EXPECT_EQ(d.title, c.title);
        EXPECT_EQ(d.body, c.body);
        EXPECT_EQ(d.confirmCaption, c.confirm);
        EXPECT_EQ(d.cancelCaption, c.cancel);
        EXPECT_EQ(d.cancelCloses, c.cancelCloses);
        EXPECT_EQ(buttons, c.onShow);
        // Drops the reports made on showing, so the next comparison sees just what cancel sent.
        buttons.clear();
        ASSERT_TRUE(panel.ClickCancel());
        // One frame is enough for a confirmed routine to finish, as the second half shows; three
        // frames without an end therefore prove that cancel left it waiting.
        player.Step(3);
        EXPECT_FALSE(waiting.IsDone()) << "cancel never ends the wait";
        EXPECT_EQ(buttons, c.onCancel);
        EXPECT_EQ(engine::Application::quitRequested(), c.cancelQuits);
        // The count is compared with 1 in row after row, which relies on panel.Clear() setting it
        // back.
        EXPECT_EQ(panel.helpClicks(), c.cancelHelps ? 1 : 0);
        EXPECT_EQ(panel.dialogShown(), !c.cancelCloses);
        // The routine would otherwise wait on through the later rows. The quit request outlives
        // the row too, and has to be cleared before the confirm half checks that nobody asked to
        // quit.
        engine::Routines::Stop(waiting);
        engine::Application::ClearQuitRequest();

        // Confirm: the routine goes on.
        panel.Clear();
        buttons.clear();
        auto confirmed = engine::Routines::Start(c.show());
        // The reports made on showing were compared in the cancel half, so they are dropped here.
        buttons.clear();
        ASSERT_TRUE(panel.ClickConfirm());
        EXPECT_FALSE(panel.dialogShown());
        EXPECT_EQ(buttons, c.onConfirm);
        // The click just marks the answer; the routine picks it up when the next frame runs.
        player.Step();
        EXPECT_TRUE(confirmed.IsDone());
        EXPECT_FALSE(engine::Application::quitRequested());
    }
}

// Two routines wait at once while the panel holds one dialog. The click must reach the second, and
// the first stays waiting because its own buttons are gone.
TEST_F(VersionDialogsTest, ANewDialogReplacesTheShownOne) {
    auto first = engine::Routines::Start(VersionDialogs::ShowHttpErrorDialog(500, "first"));
    auto second = engine::Routines::Start(VersionDialogs::ShowNetworkErrorDialog());
    EXPECT_EQ(panel.current()->body, "[Login_Errors1]");
    ASSERT_TRUE(panel.ClickConfirm());
    player.Step();
    EXPECT_TRUE(second.IsDone());
    EXPECT_FALSE(first.IsDone()) << "only the new dialog's actions run";
    // Comparing the whole list also proves that the replaced dialog sent no
    // "update_http_error_retry!".
    EXPECT_EQ(buttons, std::vector<std::string>{"update_network_error_retry!"});
}

TEST_F(VersionDialogsTest, WithoutAPanelTheDialogIsLoggedAndTheRoutineGoesOnLater) {
    // A provider that returns null means there is no panel. An empty provider is another case: it
    // falls back to the headless default, as the status line test shows.
    ILoginPanel::SetProvider([]() -> ILoginPanel* { return nullptr; });
    auto run = engine::Routines::Start(VersionDialogs::ShowNetworkErrorDialog());
    EXPECT_TRUE(player.log().Contains(engine::LogType::Error, "no loading panel to show the dialog \"[Login_Errors1]\""));
    player.Step(60);
    EXPECT_FALSE(run.IsDone()) << "no busy retry";
    // Turns the delay into frames at 60 a second, with two more for rounding. The 60 frames
    // already stepped come on top, so the wait is surely over.
    player.Step(static_cast<int>(VersionDialogs::kNoPanelDelaySeconds * 60) + 2);
    EXPECT_TRUE(run.IsDone());
}

TEST_F(VersionDialogsTest, StatusLineGoesToThePanel) {
    // UpdateBottomBar sets text and progress, while the next two calls set one of them each. That
    // is why both lists end with two entries after three calls.
    VersionProcedure::UpdateBottomBar("checking", 0.25f);
    VersionProcedure::UpdateMessage("next");
    VersionProcedure::UpdateProgress(1.0f);
    EXPECT_EQ(panel.tips(), (std::vector<std::string>{"checking", "next"}));
    EXPECT_EQ(panel.progress(), (std::vector<float>{0.25f, 1.0f}));
    // Without a provider the headless default answers.
    ILoginPanel::SetProvider({});
    EXPECT_EQ(ILoginPanel::Instance(), &HeadlessLoginPanel::Default());
}

TEST_F(VersionDialogsTest, StartUpTextsAreResolvedOnceWhileCached) {
    EXPECT_EQ(VersionTxtKeys::GetLocalizationTxt(VersionTxtKeys::RETRY), "[Login_Errors2]");
    EXPECT_EQ(resolved[VersionTxtKeys::RETRY], 1) << "without the cache every read resolves";
    // Forgets the uncached read above, so the counts below belong to InitLocalizationTxt alone.
    resolved.clear();
    VersionTxtKeys::InitLocalizationTxt();
    // Has to come before the reads with [], which would add absent keys and raise the size.
    // "Common_word5" serves two texts but must be resolved once, so it counts once among the 22.
    EXPECT_EQ(resolved.size(), 22u + 5u) << "22 distinct keys (one shared) and the five tips";
    EXPECT_EQ(resolved["Common_word5"], 1);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(resolved["Login_tips" + std::to_string(i)], 1);
    resolved.clear();
    EXPECT_EQ(VersionTxtKeys::GetLocalizationTxt(VersionTxtKeys::UPDATE), "[Login_dec9]");
    EXPECT_EQ(VersionTxtKeys::GetLocalizationTxt("Other_key"), "[Other_key]");
    // Zero calls after the counts were cleared means the text came from the cache.
    EXPECT_EQ(resolved[VersionTxtKeys::UPDATE], 0);
    EXPECT_EQ(resolved["Other_key"], 1) << "a key outside the table is resolved, not stored";
    std::set<std::string> tips;
    // With five tips drawn evenly, the chance that 200 draws miss one is about 5 x 0.8^200, far
    // below one in a billion billion, so the full set can be expected.
    for (int i = 0; i < 200; ++i) tips.insert(VersionTxtKeys::GetRandomTipsTxt());
    EXPECT_EQ(tips, (std::set<std::string>{"[Login_tips1]", "[Login_tips2]", "[Login_tips3]", "[Login_tips4]", "[Login_tips5]"}));
    // The tips draw from the process-wide generator, so a seeded run shows the same tips.
    auto drawTips = [] {
        std::vector<std::string> out;
        for (int i = 0; i < 20; ++i) out.push_back(VersionTxtKeys::GetRandomTipsTxt());
        return out;
    };
    engine::Random::InitState(42);
    auto seeded = drawTips();
    // Setting the same seed again puts the generator back to where the first twenty draws began.
    engine::Random::InitState(42);
    EXPECT_EQ(drawTips(), seeded);
    VersionTxtKeys::Clear();
    EXPECT_FALSE(VersionTxtKeys::cached());
}

}  // namespace
}  // namespace CV
