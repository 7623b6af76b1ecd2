#include <gtest/gtest.h>

#include "engine/content/AsyncOperation.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "framework/GameManager.h"
#include "framework/events/MessengerEvents.h"
#include "net/services/thinkinganalytics/ThinkingAnalyticsSystem.h"
#include "startup/version/VersionInfo.h"
#include "startup/version/WebRequestResult.h"
#include "support/TestPlayer.h"

namespace {

using namespace Quorv::ThinkingAnalytics;
using engine::content::AsyncOperationStatus;
using engine::sdk::Properties;
using engine::sdk::PropertyValue;
using namespace CV;

struct AnalyticsTest : ::testing::Test {
    testing_support::TestPlayer player;
    std::shared_ptr<engine::sdk::RecordingAnalyticsSdk> sdk = std::make_shared<engine::sdk::RecordingAnalyticsSdk>();
    ThinkingAnalyticsSystem* system = nullptr;
    GameManager* manager = nullptr;

    AnalyticsTest() { engine::sdk::AnalyticsSdk::SetInstance(sdk); }
    ~AnalyticsTest() override {
        if (system && !system->disposed()) system->Dispose();
        Messenger::Cleanup();
        engine::sdk::AnalyticsSdk::SetInstance(nullptr);
        engine::Application::set_isDebugBuild(true);
    }
    void Start(bool debug, bool enableLog) {
        engine::Application::set_isDebugBuild(debug);
        manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>("NoStartups");
        ThinkingAnalyticsStartup startup;
        startup.m_AppId = "app";
        startup.m_ServerUrl = "https://collector.invalid";
        startup.m_EnableLog = enableLog;
        startup.m_ShareType = TAThirdPartyShareType::APPSFLYER;
        system = static_cast<ThinkingAnalyticsSystem*>(startup.CreateSystem(*manager));
        system->OnStart();
    }
    // The last tracked event, or an empty one.
    engine::sdk::RecordingAnalyticsSdk::TrackedEvent Last() const {
        auto all = sdk->Tracked();
        return all.empty() ? engine::sdk::RecordingAnalyticsSdk::TrackedEvent{} : all.back();
    }
};

TEST_F(AnalyticsTest, StartSequenceAndLoggingSwitch) {
    const std::tuple<bool, bool, const char*> cases[] = {
        {false, false, "false"}, {false, true, "false"}, {true, false, "false"}, {true, true, "true"}};
    for (auto [debug, enableLog, expected] : cases) {
        sdk->record.Clear();
        Start(debug, enableLog);
        auto calls = sdk->record.Calls();
        std::vector<std::string> names;
        for (auto& c : calls) names.push_back(c.name);
        EXPECT_EQ(names, (std::vector<std::string>{"StartThinkingAnalytics", "EnableLog", "GetDeviceId", "Identify",
                                                   "EnableAutoTrack", "EnableThirdPartySharing", "SetSuperProperties",
                                                   "TrackFirst"}));
        EXPECT_EQ(calls[1].args, std::vector<std::string>{expected}) << debug << enableLog;
        EXPECT_EQ(calls[4].args, std::vector<std::string>{"51"});
        EXPECT_EQ(calls[5].args, std::vector<std::string>{"1"});
        EXPECT_EQ(calls[7].args, std::vector<std::string>{"game_device"});
        EXPECT_EQ(calls[3].args[0].rfind("device_", 0), 0u);
        auto* component = manager->gameObject()->GetComponent<engine::sdk::AnalyticsSdkComponent>();
        ASSERT_NE(component, nullptr);
        EXPECT_EQ(component->hideFlags(), engine::HideFlags::HideAndDontSave);
        system->Dispose();
        Messenger::Cleanup();
    }
}

TEST_F(AnalyticsTest, EachListenerTracksItsEvent) {
    Start(true, false);
    auto version = std::make_shared<VersionInfo>();
    version->res_ver = "1.0.7";
    version->package_size = 1LL << 33;
    version->quality = 2;
    struct Case {
        const char* what;
        std::function<void()> broadcast;
        const char* event;
        Properties properties;
    };
    const Case cases[] = {
        {"addressable ok with error", [] {
             MessengerEvent<AddressableInitEndCallback>::Broadcast(MessengerType::ON_ADDRESSABLE_INIT_END, AsyncOperationStatus::Succeeded,
                                                                   std::make_exception_ptr(std::runtime_error("x")));
         }, "game_addressable", {{"result", std::string("成功")}, {"exception", std::string()}}},
        {"addressable failed", [] {
             MessengerEvent<AddressableInitEndCallback>::Broadcast(MessengerType::ON_ADDRESSABLE_INIT_END, AsyncOperationStatus::Failed,
                                                                   std::make_exception_ptr(std::runtime_error("no catalog")));
         }, "game_addressable", {{"result", std::string("失败")}, {"exception", std::string("no catalog")}}},
        {"aihelp end", [] { MessengerEvent<MessengerEventCallback>::Broadcast(MessengerType::ON_AIHELP_INIT_END); }, "game_aihelp", {}},
        {"version request", [] {
             MessengerEvent<VersionRequestEndCallback>::Broadcast(MessengerType::ON_VERSION_REQUEST_END, "http://v", engine::web::WebRequestResult::Success, 200, "ok");
         }, "game_update_request", {{"url", std::string("http://v")}, {"result", std::string("成功")}, {"code", std::int64_t{200}}, {"message", std::string("ok")}}},
        {"download", [] {
             MessengerEvent<UpdateDownloadEndCallback>::Broadcast(MessengerType::ON_UPDATE_DOWNLOAD_END, AsyncOperationStatus::Failed, "m", std::exception_ptr());
         }, "game_update_download", {{"result", std::string("失败")}, {"message", std::string("m")}, {"exception", std::string()}}},
        {"button", [] { MessengerEvent<BtnReleaseCallback>::Broadcast(MessengerType::ON_BTN_RELEASE, "help", false); },
         "base_btn_click", {{"btn_type", std::string("help")}}},
        {"preload end", [] { MessengerEvent<MessengerEventCallback>::Broadcast(MessengerType::ON_PRELOAD_END); }, "game_preload", {}},
        {"lua ok", [] { MessengerEvent<LuaInitEndCallback>::Broadcast(MessengerType::ON_LUA_INIT_END, std::exception_ptr()); },
         "game_lua_init", {{"result", std::string("成功")}, {"exception", std::string()}}},
        {"lua failed", [] {
             MessengerEvent<LuaInitEndCallback>::Broadcast(MessengerType::ON_LUA_INIT_END, std::make_exception_ptr(std::runtime_error("bad")));
         }, "game_lua_init", {{"result", std::string("失败")}, {"exception", std::string("bad")}}},
    };
    for (const auto& c : cases) {
        c.broadcast();
        auto last = Last();
        EXPECT_EQ(last.name, c.event) << c.what;
        EXPECT_EQ(last.properties, c.properties) << c.what;
    }

    MessengerEvent<ResourcesUpdateEndCallback>::Broadcast(MessengerType::ON_RESOURCES_UPDATE_END, true, 2,
                                                          std::shared_ptr<const VersionInfo>(version));
    auto update = Last();
    ASSERT_EQ(update.name, "game_update");
    std::vector<std::string> keys;
    for (auto& [k, v] : update.properties) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"cur_version", "latest_version", "result", "type", "url", "size", "is_setting",
                                              "quality_lv", "cpu_name", "gpu_name"}));
    EXPECT_EQ(*engine::sdk::FindProperty(update.properties, "size"), PropertyValue(std::int64_t{1} << 33));
    EXPECT_EQ(*engine::sdk::FindProperty(update.properties, "is_setting"), PropertyValue(true));

    // Timers start on the start broadcasts.
    sdk->record.Clear();
    for (auto e : {MessengerType::ON_AIHELP_INIT_START, MessengerType::ON_RESOURCES_UPDATE_START, MessengerType::ON_VERSION_REQUEST_START,
                   MessengerType::ON_UPDATE_DOWNLOAD_START, MessengerType::ON_PRELOAD_START, MessengerType::ON_LUA_INIT_START,
                   MessengerType::ON_ADDRESSABLE_INIT_START})
        MessengerEvent<MessengerEventCallback>::Broadcast(e);
    std::vector<std::string> timers;
    for (auto& call : sdk->record.Calls())
        if (call.name == "TimeEvent") timers.push_back(call.args[0]);
    EXPECT_EQ(timers, (std::vector<std::string>{"game_aihelp", "game_update", "game_update_request", "game_update_download",
                                                "game_preload", "game_lua_init", "game_addressable"}));
    EXPECT_EQ(Last().name, "game_addressable_before");

    sdk->record.Clear();
    MessengerEvent<BtnReleaseCallback>::Broadcast(MessengerType::ON_BTN_RELEASE, "close", true);
    EXPECT_EQ(sdk->record.Names(), (std::vector<std::string>{"Track", "Flush"}));
}

TEST_F(AnalyticsTest, OtherArgumentTypesAndDestructionAreSilent) {
    Start(true, true);
    auto before = sdk->Tracked().size();
    Messenger::Broadcast<std::string>(MessengerType::ON_BTN_RELEASE, "help");
    EXPECT_EQ(sdk->Tracked().size(), before);
    system->Dispose();
    MessengerEvent<BtnReleaseCallback>::Broadcast(MessengerType::ON_BTN_RELEASE, "help", true);
    MessengerEvent<MessengerEventCallback>::Broadcast(MessengerType::ON_PRELOAD_END);
    EXPECT_EQ(sdk->Tracked().size(), before);
}

TEST_F(AnalyticsTest, DynamicPropertiesJoinEveryEvent) {
    Start(true, true);
    int calls = 0;
    sdk->SetDynamicSuperProperties(std::make_shared<ThinkingAnalyticsDynamicSuperProperties>([&] {
        ++calls;
        return Properties{{"level", std::int64_t{calls}}};
    }));
    MessengerEvent<MessengerEventCallback>::Broadcast(MessengerType::ON_PRELOAD_END);
    EXPECT_EQ(*engine::sdk::FindProperty(Last().properties, "level"), PropertyValue(std::int64_t{1}));
    ThinkingAnalyticsDynamicSuperProperties none;
    EXPECT_TRUE(none.GetDynamicSuperProperties().empty());
}

}  // namespace
