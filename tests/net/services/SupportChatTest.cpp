/*
 * Drives the AIHelp support chat and the AppsFlyer start-up against recording SDK doubles and
 * checks which SDK calls they make, in which order and with which arguments. In the chat tests a
 * startup object creates the system, Initialize or the procedure sends Init, and the double's
 * answers wait in a queue until Drain runs them. Unread counts take one more step: they are kept
 * until the system's OnUpdate hands them to the polling callback. The platform, the SDK instances
 * and the current system are static, so the fixture and the AppsFlyer test put them back at the
 * end.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/localization/LocalizationSettings.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/AttributionSdk.h"
#include "engine/sdk/SupportChatSdk.h"
#include "framework/events/MessengerEvents.h"
#include "net/services/AIHelpProcedure.h"
#include "net/services/aihelp/AIHelpSystem.h"
#include "net/services/appsflyer/AppsFlyerSystem.h"
#include "engine/core/GameObject.h"
#include "framework/GameManager.h"
#include "support/TestPlayer.h"

namespace {

// Builds a new GameObject and manager on every call instead of returning a shared one, so a test
// that needs the same manager again has to keep the reference.
CV::GameManager& Manager() {
    return *engine::GameObject::Create("GameManager")->AddComponent<CV::GameManager>("NoStartups");
}

using Quorv::AIHelp::AIHelpManager;
using Quorv::AIHelp::AIHelpStartup;
using Quorv::AIHelp::AIHelpSystem;

struct SupportChatTest : ::testing::Test {
    testing_support::TestPlayer player;
    std::shared_ptr<engine::sdk::RecordingSupportChatSdk> sdk = std::make_shared<engine::sdk::RecordingSupportChatSdk>();
    AIHelpSystem* system = nullptr;
    std::vector<int> counts;

    // On Android the startup picks m_AndroidAppId, the id that Start fills in; tests about other
    // platforms switch the platform themselves.
    SupportChatTest() {
        engine::sdk::SupportChatSdk::SetInstance(sdk);
        engine::Application::set_platform(engine::RuntimePlatform::Android);
    }
    // The order matters: emptying the slot first ends the system, then Drain runs what the SDK
    // still has queued while the double is installed, and only then is the double removed.
    ~SupportChatTest() override {
        AIHelpManager::set_aiHelpSystem(nullptr);
        sdk->Drain();
        engine::sdk::SupportChatSdk::SetInstance(nullptr);
        engine::Application::set_platform(engine::RuntimePlatform::LinuxPlayer);
    }
    // Creates and starts the system but does not initialise the SDK; tests do that themselves. The
    // startup is a local that is gone on return, yet a later Init still carries its domain and app
    // id, so the system cannot depend on the startup staying alive.
    void Start() {
        AIHelpStartup startup;
        startup.m_AndroidAppId = "android-id";
        startup.m_AppKey = "app-key";
        startup.m_AppDomain = "example.test";
        system = static_cast<AIHelpSystem*>(startup.CreateSystem(Manager()));
        system->OnStart();
    }
    // A frame of the system, after the SDK's thread has answered.
    void Frame() {
        // Drain comes first so that a count pushed before the frame is already there when OnUpdate
        // looks; the other way round it would arrive a frame late.
        sdk->Drain();
        system->OnUpdate();
    }
};

TEST_F(SupportChatTest, AppIdFollowsThePlatform) {
    AIHelpStartup startup;
    startup.m_AndroidAppId = "a";
    startup.m_iOSAppId = "i";
    startup.m_WebAppId = "w";
    // Each id is a different letter, so a mix-up between the fields shows up at once. The desktop
    // platforms have no id field and yield an empty string.
    const std::pair<engine::RuntimePlatform, const char*> cases[] = {
        {engine::RuntimePlatform::Android, "a"},
        {engine::RuntimePlatform::IPhonePlayer, "i"},
        {engine::RuntimePlatform::WebGLPlayer, "w"},
        {engine::RuntimePlatform::LinuxPlayer, ""},
        {engine::RuntimePlatform::WindowsPlayer, ""},
    };
    for (auto [platform, expected] : cases) {
        engine::Application::set_platform(platform);
        EXPECT_EQ(startup.appId(), expected) << static_cast<int>(platform);
    }
}

TEST_F(SupportChatTest, UnknownPlatformLeavesLoggingAlone) {
    engine::Application::set_platform(engine::RuntimePlatform::LinuxPlayer);
    Start();
    EXPECT_TRUE(sdk->record.Calls().empty());
    // The platform must be set back before the second Start, because OnStart is where the logging
    // call is made or left out.
    engine::Application::set_platform(engine::RuntimePlatform::Android);
    system->Dispose();
    Start();
    // The record is not cleared between the two starts, so a list of exactly one name also shows
    // that the Linux start and the Dispose made no SDK call.
    EXPECT_EQ(sdk->record.Names(), std::vector<std::string>{"EnableLogging"});
}

TEST_F(SupportChatTest, InitialisedOnlyAfterTheSdkCallbackEvenAfterTheEndBroadcast) {
    // The double accepts Init but will not answer it, which separates "the procedure has ended"
    // from "the SDK is ready".
    sdk->answerInit = false;
    Start();
    bool endSeen = false;
    CV::MessengerEvent<CV::MessengerEventCallback>::AddListener(CV::MessengerType::ON_AIHELP_INIT_END, [&] { endSeen = true; });
    Quorv::AIHelp::AIHelpProcedure procedure;
    auto run = engine::Routines::Start(procedure.Execute(Manager()));
    // The procedure is done without a single frame having passed: it sends Init and broadcasts the
    // end without waiting for the SDK's answer.
    EXPECT_TRUE(run.IsDone());
    EXPECT_TRUE(endSeen);
    sdk->Drain();
    EXPECT_FALSE(AIHelpManager::isInitialized());
    // Start has already recorded a logging call, so Init is looked up as the last entry instead of
    // the first.
    auto init = sdk->record.Calls().back();
    EXPECT_EQ(init.name, "Init");
    EXPECT_EQ(init.args[0], "<key>") << "the app key is never recorded in the clear";
    EXPECT_EQ(init.args[1], "example.test");
    EXPECT_EQ(init.args[2], "android-id");
    // The fourth argument is the language: the code of the locale selected at the time of Init.
    EXPECT_EQ(init.args[3], engine::localization::LocalizationSettings::SelectedLocale().Identifier().Code());
    // The listener captures the local endSeen by reference, so it has to be removed before the
    // test returns.
    CV::Messenger::Cleanup();
}

TEST_F(SupportChatTest, CountsBeforeTheCallbackAndTwoInAFrameDeliverTheLatestOnce) {
    Start();
    AIHelpManager::Initialize();
    // Draining alone is enough to become initialised; the SDK's callback sets the state without
    // waiting for OnUpdate.
    sdk->Drain();
    EXPECT_TRUE(AIHelpManager::isInitialized());
    // 3 and then 5 arrive before anyone listens. Only the latest is kept, so once polling starts
    // the next frame delivers 5, and the frame after that delivers nothing.
    sdk->PushCount(3);
    sdk->PushCount(5);
    Frame();  // no callback yet: nothing is delivered and nothing is lost
    AIHelpManager::StartUnreadMessageCountPolling([this](int n) { counts.push_back(n); });
    Frame();
    EXPECT_EQ(counts, std::vector<int>{5});
    Frame();
    EXPECT_EQ(counts, std::vector<int>{5}) << "one delivery per count";
    // 1 and 2 are both below the 5 already delivered, so getting 2 shows that the latest count
    // wins and not the highest.
    sdk->PushCount(1);
    sdk->PushCount(2);
    Frame();
    EXPECT_EQ(counts, (std::vector<int>{5, 2}));
}

TEST_F(SupportChatTest, CountsAfterDisposeAreDropped) {
    Start();
    AIHelpManager::Initialize();
    sdk->Drain();
    system->Dispose();
    // Dispose empties the facade's slot too, so no one can reach the disposed system through
    // AIHelpManager.
    EXPECT_EQ(AIHelpManager::aiHelpSystem(), nullptr);
    sdk->PushCount(9);
    sdk->Drain();  // the SDK's thread runs into the closed state, no crash
}

TEST(AppsFlyerTest, StartTiesTheInstallToTheAnalyticsIdentity) {
    testing_support::TestPlayer player;
    auto attribution = std::make_shared<engine::sdk::RecordingAttributionSdk>();
    auto analytics = std::make_shared<engine::sdk::RecordingAnalyticsSdk>();
    engine::sdk::AttributionSdk::SetInstance(attribution);
    engine::sdk::AnalyticsSdk::SetInstance(analytics);
    // The identity must exist before OnStart, which reads it from the analytics SDK and passes it
    // on twice: as additional data and as the customer user id.
    analytics->Identify("dev_tag");
    Quorv::AppsFlyerSDK::AppsFlyerStartup startup;
    startup.m_DevKey = "secret-dev-key";
    auto& manager = Manager();
    auto* system = startup.CreateSystem(manager);
    system->OnStart();
    // Comparing the whole list fixes the order as well: both uses of the identity come before
    // InitSDK and StartSDK. The debug flag is worked out from the current manager, with "false" if
    // there is none.
    std::vector<engine::sdk::SdkCall> expected = {
        {"SetIsDebug", {CV::GameManager::Instance() && CV::GameManager::Instance()->debug() ? "true" : "false"}},
        {"SetAdditionalData", {"ta_distinct_id=dev_tag"}},
        {"SetCustomerUserId", {"dev_tag"}},
        {"InitSDK", {"<key>", engine::Application::identifier()}},
        {"StartSDK", {}},
    };
    EXPECT_EQ(attribution->record.Calls(), expected);
    // The record shows only a placeholder for the key, so the value really handed to InitSDK is
    // checked through devKey().
    EXPECT_EQ(attribution->devKey(), "secret-dev-key");
    for (const auto& line : player.log().lines()) EXPECT_EQ(line.text.find("secret-dev-key"), std::string::npos);
    system->Dispose();
    engine::sdk::AttributionSdk::SetInstance(nullptr);
    engine::sdk::AnalyticsSdk::SetInstance(nullptr);
}

}  // namespace
