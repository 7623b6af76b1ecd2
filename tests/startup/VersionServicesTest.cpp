// The online-service facades the start-up steps call before those services exist.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "framework/FrameworkTypes.h"
#include "framework/GameManager.h"
#include "framework/events/MessengerEvents.h"
#include "net/services/AIHelpManager.h"
#include "net/services/AIHelpProcedure.h"
#include "net/services/BuglyManager.h"
#include "net/services/ServicesTypes.h"
#include "support/TestPlayer.h"

namespace CV {
namespace {

using Quorv::AIHelp::AIHelpManager;
using Quorv::AIHelp::AIHelpProcedure;

struct RecordingBugly : Bugly::IBuglySystem {
    std::vector<std::string> data;
    bool isInitialized() const override { return true; }
    void SetUserId(const std::string&) override {}
    void SetScene(int) override {}
    void SetUserData(const std::string& key, const std::string& value) override { data.push_back(key + "=" + value); }
};

struct ReadyAIHelp : Quorv::AIHelp::IAIHelpSystem {
    int initializeCalls = 0;
    bool ready = false;
    bool isInitialized() const override { return ready; }
    void Initialize() override { ++initializeCalls; }
    void StartUnreadMessageCountPolling(CountCallback) override {}
};

TEST(VersionServicesTest, CrashReportDataGoesNowhereWithoutASystem) {
    using Bugly::BuglyManager;
    EXPECT_STREQ(BuglyManager::RESOURCE_VERSION, "resversion");
    BuglyManager::SetUserData(BuglyManager::RESOURCE_VERSION, "1.2.0.4");  // no system: nothing happens
    EXPECT_FALSE(BuglyManager::IsInitialized());
    RecordingBugly system;
    BuglyManager::set_buglySystem(&system);
    BuglyManager::SetUserData(BuglyManager::RESOURCE_VERSION, "1.2.0.5");
    BuglyManager::set_buglySystem(nullptr);
    BuglyManager::SetUserData(BuglyManager::RESOURCE_VERSION, "1.2.0.6");
    EXPECT_EQ(system.data, std::vector<std::string>{"resversion=1.2.0.5"});
}

TEST(VersionServicesTest, SupportChatIsReadyOnlyWhenItsSystemSaysSo) {
    EXPECT_FALSE(AIHelpManager::isInitialized());
    ReadyAIHelp system;
    AIHelpManager::set_aiHelpSystem(&system);
    EXPECT_FALSE(AIHelpManager::isInitialized()) << "registered but not yet initialised";
    system.ready = true;
    EXPECT_TRUE(AIHelpManager::isInitialized());
    AIHelpManager::set_aiHelpSystem(nullptr);
    EXPECT_FALSE(AIHelpManager::isInitialized());
}

TEST(VersionServicesTest, SupportChatProcedureFinishesInItsFrame) {
    testing_support::TestPlayer player;
    RegisterFrameworkTypes();
    RegisterServicesTypes();
    std::vector<std::string> events;
    for (auto name : {MessengerType::ON_AIHELP_INIT_START, MessengerType::ON_AIHELP_INIT_END})
        MessengerEvent<MessengerEventCallback>::AddListener(name, [&events, name] { events.emplace_back(name); });
    ReadyAIHelp system;
    AIHelpManager::set_aiHelpSystem(&system);

    auto* procedure = static_cast<AIHelpProcedure*>(engine::AssetTypes::Create("Quorv.AIHelp.AIHelpProcedure"));
    ASSERT_NE(procedure, nullptr);
    EXPECT_TRUE(engine::AssetTypes::DerivesFrom(AIHelpProcedure::kTypeName, ProcedureBase::kTypeName));
    auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>("NoStartups");
    auto run = engine::Routines::Start(procedure->Execute(*manager));
    EXPECT_TRUE(run.IsDone());
    EXPECT_EQ(events, (std::vector<std::string>{"ON_AIHELP_INIT_START", "ON_AIHELP_INIT_END"}));
    EXPECT_EQ(system.initializeCalls, 1);

    AIHelpManager::set_aiHelpSystem(nullptr);
    Messenger::Cleanup();
    engine::Object::DestroyImmediate(procedure);
}

}  // namespace
}  // namespace CV
