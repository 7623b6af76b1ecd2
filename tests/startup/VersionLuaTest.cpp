// What the scripts read of the version check: the game server's address and the comparison.
#include <gtest/gtest.h>

#include <string>

#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "framework/FrameworkTypes.h"
#include "startup/version/VersionProcedure.h"
#include "startup/version/VersionTypes.h"
#include "support/TestPlayer.h"

namespace CV {
namespace {

// Binds the registered types into a fresh script environment for each test, so scripts reach the
// same static address fields that the C++ side writes.
class VersionLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterFrameworkTypes();
        RegisterVersionTypes();
        // The types must be registered before this call, which applies the binders to the
        // environment.
        engine::lua::Binders::ApplyAll(env);
    }
    // The address is static and would otherwise carry over into the next test.
    void TearDown() override { VersionProcedure::ResetServerAddress(); }
    // tostring() turns numbers, booleans and strings alike into text, which is why port 0 is
    // compared as "0" and a comparison as "true".
    std::string Eval(const std::string& expr) { return env.DoString("return tostring(" + expr + ")", "probe")[0].As<std::string>(); }

    testing_support::TestPlayer player;
    engine::lua::Env env;
};

TEST_F(VersionLuaTest, ScriptsReadTheGameServerAddress) {
    EXPECT_EQ(Eval("CV.VersionProcedure.IPAddress"), "");
    EXPECT_EQ(Eval("CV.VersionProcedure.Server.port"), "0");
    EXPECT_EQ(Eval("CV.VersionProcedure.Server.ip == CV.VersionProcedure.GameServer.Default.ip"), "true");
    VersionProcedure::IPAddress = "203.0.113.9";
    VersionProcedure::Server = {"game.example.com", 7001, "https://status.example.com"};
    EXPECT_EQ(Eval("CV.VersionProcedure.IPAddress"), "203.0.113.9");
    EXPECT_EQ(Eval("CV.VersionProcedure.Server.ip .. ':' .. CV.VersionProcedure.Server.port"), "game.example.com:7001");
    EXPECT_EQ(Eval("CV.VersionProcedure.Server.maintenanceUrl"), "https://status.example.com");
    // Read-only: a script cannot move the client to another server.
    EXPECT_FALSE(env.TryDoString("CV.VersionProcedure.IPAddress = 'x'", "write").Ok());
    EXPECT_FALSE(env.TryDoString("CV.VersionProcedure.Server.ip = 'x'", "write").Ok());
    // A refused write must also leave the C++ value as it was, not just report an error.
    EXPECT_EQ(VersionProcedure::IPAddress, "203.0.113.9");
    EXPECT_EQ(VersionProcedure::Server.ip, "game.example.com");
    auto* made = env.DoString("return CV.VersionProcedure.New()", "new")[0].As<VersionProcedure*>();
    ASSERT_NE(made, nullptr) << "the procedure can be made by name";
    // The object made by the script is not freed with the environment here, so it is destroyed by
    // hand.
    engine::Object::DestroyImmediate(made);
}

TEST_F(VersionLuaTest, ScriptsCompareVersions) {
    // The result is 1 when the second version is newer and -1 when the first is. Parts compare as
    // numbers: 1.10 is above 1.9, where a comparison as text would say the opposite.
    EXPECT_EQ(Eval("CV.VersionUtility.CompareVersion('1.2', '1.2.0.1')"), "1");
    EXPECT_EQ(Eval("CV.VersionUtility.CompareVersion('1.10', '1.9')"), "-1");
    EXPECT_EQ(Eval("CV.VersionUtility.TryParse('2b')"), "0");
    EXPECT_EQ(Eval("#CV.VersionUtility.GenerateVersion('1.2.3')"), "3");
    EXPECT_EQ(Eval("CV.VersionUtility.IsValid('1.2.3.4')"), "true") << "the framework's functions stay";
    // A table where a version text is expected must make the script call fail.
    EXPECT_FALSE(env.TryDoString("CV.VersionUtility.CompareVersion({})", "bad").Ok());
}

}  // namespace
}  // namespace CV
