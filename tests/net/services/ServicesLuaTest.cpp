#include <gtest/gtest.h>

#include "engine/device/CredentialStore.h"
#include "engine/device/GameActivity.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/sdk/AnalyticsSdk.h"
#include "engine/sdk/FirebaseSdk.h"
#include "net/services/ServiceSystems.h"
#include "framework/utility/Guid.h"
#include "net/services/firebase/FirebaseSystem.h"
#include "support/TestPlayer.h"

namespace {

using namespace Quorv::Firebase;

TEST(ServicesLuaTest, ScriptSignsInAnonymouslyAndWaitsForTheToken) {
    testing_support::TestPlayer player;
    auto sdk = std::make_shared<engine::sdk::RecordingFirebaseSdk>();
    sdk->token = "lua-token";
    auto activity = std::make_shared<engine::device::RecordingGameActivity>();
    activity->permissionAuthorized = true;
    testing_support::TempDir dir;
    engine::sdk::FirebaseSdk::SetInstance(sdk);
    engine::device::GameActivity::SetCurrent(activity);
    engine::device::CredentialStore::SetCurrent(std::make_shared<engine::device::FileCredentialStore>(dir.path()));
    FirebaseManager::ResetToken();

    CV::RegisterServicesLua();
    engine::lua::Env env;
    engine::lua::Binders::ApplyAll(env);
    auto* system = CV::SystemBase::Create<FirebaseSystem>();
    system->OnStart();
    env.DoString(R"(
        result = {}
        local FM = Quorv.Firebase.FirebaseManager
        FM.OnLogInCallback:Add(function(user, err)
            result.provider = user and user.ProviderId
            result.uid = user and user.UserId
            result.token = user and user.Token
            result.err = err
        end)
        FM.LogInAnonymously()
        FM.GetTokenAsync(function(t) result.push = t end)
        result.bad = FM.UpdateAnonymousUser("nope")
    )");
    for (int i = 0; i < 4; ++i) {
        sdk->Drain();
        activity->Drain();
        system->OnUpdate();
    }
    auto result = [&](const char* field) { return env.DoString(std::string("return result.") + field)[0].As<std::string>(); };
    EXPECT_EQ(result("provider"), "anonymous");
    EXPECT_EQ(result("uid"), result("token"));
    EXPECT_TRUE(CV::Guid::Parse(result("uid")));
    EXPECT_EQ(result("push"), "lua-token");
    EXPECT_FALSE(env.DoString("return result.bad")[0].As<bool>());
    EXPECT_FALSE(player.log().Contains("lua-token"));
    EXPECT_FALSE(player.log().Contains(result("uid")));

    system->Dispose();
    FirebaseManager::OnLogInCallback.Clear();
    sdk->Drain();
    FirebaseManager::ResetToken();
    engine::sdk::FirebaseSdk::SetInstance(nullptr);
    engine::device::GameActivity::SetCurrent(nullptr);
    engine::device::CredentialStore::SetCurrent(nullptr);
}

TEST(ServicesLuaTest, ScriptsTrackWithDynamicProperties) {
    testing_support::TestPlayer player;
    auto sdk = std::make_shared<engine::sdk::RecordingAnalyticsSdk>();
    engine::sdk::AnalyticsSdk::SetInstance(sdk);
    CV::RegisterServicesLua();
    engine::lua::Env env;
    engine::lua::Binders::ApplyAll(env);
    env.DoString(R"(
        local TA = Quorv.ThinkingAnalytics
        local provider = TA.ThinkingAnalyticsDynamicSuperProperties.New(function() return { vip = 3, name = "x" } end)
        TA.ThinkingAnalyticsSdk.SetDynamicSuperProperties(provider)
        TA.ThinkingAnalyticsSdk.TimeEvent("battle")
        TA.ThinkingAnalyticsSdk.Track("battle", { win = true, score = 1.5 })
        TA.ThinkingAnalyticsSdk.Flush()
    )");
    auto tracked = sdk->Tracked();
    ASSERT_EQ(tracked.size(), 1u);
    using engine::sdk::PropertyValue;
    EXPECT_EQ(*engine::sdk::FindProperty(tracked[0].properties, "win"), PropertyValue(true));
    EXPECT_EQ(*engine::sdk::FindProperty(tracked[0].properties, "score"), PropertyValue(1.5));
    EXPECT_EQ(*engine::sdk::FindProperty(tracked[0].properties, "vip"), PropertyValue(std::int64_t{3}));
    EXPECT_EQ(sdk->record.Names(), (std::vector<std::string>{"SetDynamicSuperProperties", "TimeEvent", "Track", "Flush"}));
    engine::sdk::AnalyticsSdk::SetInstance(nullptr);
}

}  // namespace
