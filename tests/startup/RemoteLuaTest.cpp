// The scripts' view of the remote-content entry points.
#include "RemoteTestSupport.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "startup/remote/RemoteLua.h"

namespace {

using namespace Corvane::Addressable;

class RemoteLuaTest : public startup_testing::RemoteFixture {
protected:
    RemoteLuaTest() {
        // Registration comes first, so that ApplyAll finds the remote binders when it fills this
        // environment.
        RegisterRemoteLua();
        engine::lua::Binders::ApplyAll(m_Env);
    }
    std::string Eval(const std::string& chunk) { return m_Env.DoString(chunk, "probe")[0].As<std::string>(); }
    engine::lua::Env m_Env;
};

TEST_F(RemoteLuaTest, ScriptsDriveTheRemoteEntryPoints) {
    // The script reads got right after the call, so "nowhere:true" shows that the callback ran
    // before CheckRemoteAssetSizeAsync returned. With remote content switched off the callback has
    // not run by then, got keeps "none", and the feature string is empty instead of ";".
    const char* script = R"(
        local M = Corvane.Addressable.AddressableManager
        local got = "none"
        M.CheckRemoteAssetSizeAsync("nowhere", function(label, ok) got = label .. ":" .. tostring(ok) end)
        return got .. "|" .. M.GetRemoteAssetByteSize("nowhere") .. "|" .. M.GetFeatureString("pre_1") .. "|" ..
               tostring(M.IsDownloadRemoteAssetHanderActive("nowhere")))";
    EXPECT_EQ(Eval(script), "nowhere:true|0|;|false");
    AddressableManager::UseRemoteAsset = false;
    EXPECT_EQ(Eval(script), "none|0||false");
}

TEST_F(RemoteLuaTest, RefusedQueueValuesReachTheScriptAsAnError) {
    // The ArgumentError thrown by Init surfaces as a script error with its message intact, and the
    // queue stays uninitialised.
    auto result = m_Env.TryDoString("Corvane.Addressable.AddressableManager.InitRemoteAssetHttpWebQueueParams(50, 1024, 250, 749)", "init");
    ASSERT_FALSE(result.Ok());
    EXPECT_NE(result.Error().find("TimeOut unit is ms, 749 is too small with sleep time 250."), std::string::npos) << result.Error();
    EXPECT_FALSE(HttpWebRequestQueue::IsInit());
}

TEST_F(RemoteLuaTest, FailingCallbackIsLogged) {
    // The error raised in the callback does not escape DoString; it ends in the log, together with
    // the label that was asked for.
    m_Env.DoString(R"(Corvane.Addressable.AddressableManager.CheckRemoteAssetSizeAsync("nowhere", function() error("boom") end))", "cb");
    EXPECT_TRUE(m_Player.log().Contains("remote asset callback of nowhere failed"));
}

}  // namespace
