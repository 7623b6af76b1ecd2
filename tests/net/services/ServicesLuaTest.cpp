/*
 * Runs Lua scripts against the bound Firebase, analytics, Bugly and AIHelp facades and compares
 * what the scripts, the recording SDK doubles and the systems saw. Each test calls
 * RegisterServicesLua, creates an Env and applies the binders to it before its first script,
 * because the scripts reach the facades by their Lua names. Results come back as return values, as
 * a global result table that later chunks read, or through the record kept by a double. The
 * facades, their events and the current SDK instances are static, so whatever a test puts there
 * has to be taken out again before it ends.
 */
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
#include "net/services/aihelp/AIHelpSystem.h"
#include "net/services/bugly/BuglySystem.h"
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
    // The token is static state shared by the whole test process; one left behind by another test
    // could answer GetTokenAsync in place of "lua-token".
    FirebaseManager::ResetToken();

    CV::RegisterServicesLua();
    engine::lua::Env env;
    engine::lua::Binders::ApplyAll(env);
    auto* system = CV::SystemBase::Create<FirebaseSystem>();
    system->OnStart();
    // The listener is added before LogInAnonymously so that it cannot miss the answer. "user and
    // user.X" keeps a failed sign-in, where user is nil, from raising an error inside the
    // callback. result has to be a global: a local would be out of reach for the chunks that read
    // it afterwards.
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
    // One round lets the SDK answer, then the activity, then gives the system its main-thread
    // update. Several rounds are run because an answer handled in one of them may start work that
    // finishes in the next.
    for (int i = 0; i < 4; ++i) {
        sdk->Drain();
        activity->Drain();
        system->OnUpdate();
    }
    // Reads a field by running a small chunk such as "return result.uid" and taking its first
    // return value as a string.
    auto result = [&](const char* field) { return env.DoString(std::string("return result.") + field)[0].As<std::string>(); };
    EXPECT_EQ(result("provider"), "anonymous");
    // An anonymous user has no separate token: its id serves as both and has the form of a GUID,
    // so it cannot be mixed up with the SDK's "lua-token".
    EXPECT_EQ(result("uid"), result("token"));
    EXPECT_TRUE(CV::Guid::Parse(result("uid")));
    EXPECT_EQ(result("push"), "lua-token");
    // The refusal comes back as a plain false, which the script stores like any other result.
    EXPECT_FALSE(env.DoString("return result.bad")[0].As<bool>());
    // Neither string may reach the log. The user id counts here too, since for an anonymous user
    // it is also the token.
    EXPECT_FALSE(player.log().Contains("lua-token"));
    EXPECT_FALSE(player.log().Contains(result("uid")));

    system->Dispose();
    // The static event still holds a Lua function that belongs to the local env, so it must be
    // dropped before env is destroyed at the end of the test.
    FirebaseManager::OnLogInCallback.Clear();
    // Work still queued in the SDK runs while the double is installed and before ResetToken, so a
    // late token cannot stay behind for the next test.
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
    // Track is given win and score only; vip and name can reach the event solely through the table
    // that the provider function returns.
    env.DoString(R"(
        local TA = Quorv.ThinkingAnalytics
        local provider = TA.ThinkingAnalyticsDynamicSuperProperties.New(function() return { vip = 3, name = "x" } end)
        TA.ThinkingAnalyticsSdk.SetDynamicSuperProperties(provider)
        TA.ThinkingAnalyticsSdk.TimeEvent("battle")
        TA.ThinkingAnalyticsSdk.Track("battle", { win = true, score = 1.5 })
        TA.ThinkingAnalyticsSdk.Flush()
    )");
    auto tracked = sdk->Tracked();
    // An ASSERT, because tracked[0] is read below and a missing event has to end the test here.
    ASSERT_EQ(tracked.size(), 1u);
    using engine::sdk::PropertyValue;
    EXPECT_EQ(*engine::sdk::FindProperty(tracked[0].properties, "win"), PropertyValue(true));
    EXPECT_EQ(*engine::sdk::FindProperty(tracked[0].properties, "score"), PropertyValue(1.5));
    // The Lua integer 3 arrives as a 64-bit integer while 1.5 above arrives as a double, so the
    // conversion keeps the kind of number the script wrote.
    EXPECT_EQ(*engine::sdk::FindProperty(tracked[0].properties, "vip"), PropertyValue(std::int64_t{3}));
    // The full list is compared, so an additional, missing or reordered SDK call fails as well.
    EXPECT_EQ(sdk->record.Names(), (std::vector<std::string>{"SetDynamicSuperProperties", "TimeEvent", "Track", "Flush"}));
    engine::sdk::AnalyticsSdk::SetInstance(nullptr);
}

// The facades' system slots from Lua: reading gives the system, nil clears and disposes it.
TEST(ServicesLuaTest, ScriptsReadAndClearTheFacadeSystems) {
    testing_support::TestPlayer player;
    CV::RegisterServicesLua();
    engine::lua::Env env;
    engine::lua::Binders::ApplyAll(env);
    auto* bugly = CV::SystemBase::Create<CV::Bugly::BuglySystem>();
    auto* aihelp = CV::SystemBase::Create<Quorv::AIHelp::AIHelpSystem>();
    // The test keeps its own pointers to both systems, because it still asks them for disposed()
    // after the script has emptied the slots.
    CV::Bugly::BuglyManager::set_buglySystem(bugly);
    Quorv::AIHelp::AIHelpManager::set_aiHelpSystem(aihelp);
    // Comparing B.buglySystem with itself reads the slot twice, so two separate reads have to
    // compare equal in Lua. Assigning the current system back must not dispose it, which kept then
    // confirms. The last two values expect nil because this test creates no Firebase system.
    auto values = env.DoString(R"(
        local B, A, F = CV.Bugly.BuglyManager, Quorv.AIHelp.AIHelpManager, Quorv.Firebase.FirebaseManager
        local sameBugly = B.buglySystem ~= nil and B.buglySystem == B.buglySystem
        local sameAIHelp = A.aiHelpSystem ~= nil
        B.buglySystem = B.buglySystem  -- the same system: nothing happens
        local kept = B.buglySystem ~= nil
        B.buglySystem = nil
        A.aiHelpSystem = nil
        return sameBugly, sameAIHelp, kept, B.buglySystem == nil, A.aiHelpSystem == nil, F.App == nil, F.firebaseSystem == nil
    )");
    // Without this check the loop below would pass on a shorter list, as it visits only the values
    // that came back.
    ASSERT_EQ(values.size(), 7u);
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_TRUE(values[i].As<bool>()) << "result " << i;
    EXPECT_TRUE(bugly->disposed());
    EXPECT_TRUE(aihelp->disposed());
}

// The system's main-thread entries are reachable from Lua too: a token answers the waiting
// callbacks, and a sign-in result raises the event.
TEST(ServicesLuaTest, ScriptsInvokeTokenAndLogInCallback) {
    testing_support::TestPlayer player;
    // With no token present, the script's GetTokenAsync callback has to wait until InvokeToken
    // supplies "abc".
    FirebaseManager::ResetToken();
    CV::RegisterServicesLua();
    engine::lua::Env env;
    engine::lua::Binders::ApplyAll(env);
    // "or "none"" replaces nil by text, since joining nil with .. raises an error in Lua.
    // LogInCallback(nil, "denied") thus gives "none/denied", and the call with user u1 and no
    // error gives "u1/none". result.first is built before the second call because the listener
    // overwrites both fields. Nothing is drained or updated here, so the callbacks have to run
    // inside the calls themselves.
    env.DoString(R"(
        result = {}
        local FM = Quorv.Firebase.FirebaseManager
        FM.OnLogInCallback:Add(function(user, err) result.user = user and user.UserId or "none"; result.err = err or "none" end)
        FM.GetTokenAsync(function(t) result.token = t end)
        FM.InvokeToken("abc")
        FM.LogInCallback(nil, "denied")
        result.first = result.user .. "/" .. result.err
        local u = Quorv.Firebase.FirebaseSDKUser.New()
        u.UserId = "u1"
        FM.LogInCallback(u, nil)
        result.second = result.user .. "/" .. result.err
    )");
    auto result = [&](const char* field) { return env.DoString(std::string("return result.") + field)[0].As<std::string>(); };
    EXPECT_EQ(result("token"), "abc");
    EXPECT_EQ(result("first"), "none/denied");
    EXPECT_EQ(result("second"), "u1/none");
    // InvokeToken does more than answer the waiting callback: the token also counts as initialised
    // afterwards, which is why it is reset below.
    EXPECT_TRUE(FirebaseManager::isTokenInitialized());
    FirebaseManager::OnLogInCallback.Clear();
    FirebaseManager::ResetToken();
}

}  // namespace
