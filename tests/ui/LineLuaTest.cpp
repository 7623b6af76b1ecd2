// The line renderer's face to the scripts.
#include "UiTestSupport.h"

namespace ui_testing {
namespace {

class LineLuaTest : public UiFixture {
protected:
    void SetUp() override { BootLua(); }
};

TEST_F(LineLuaTest, ScriptsSeeTheLineTypesAndJoinNames) {
    // Hands back the first value the script returns, as a string; a script that returns nothing
    // gives an empty string, which fails the comparison with "true".
    auto eval = [&](const std::string& code) {
        auto results = m_Lua->DoString(code, "probe", engine::lua::Table());
        return results.empty() ? std::string() : results[0].As<std::string>();
    };
    EXPECT_EQ(eval("return tostring(CV.UISystem.UILineRenderer ~= nil)"), "true");
    EXPECT_EQ(eval("return tostring(CV.UISystem.JoinType.Miter == CV.UISystem.JoinType.Miter)"), "true");
    // Two undefined names would both be nil and compare equal, so this fails unless at least one
    // is defined.
    EXPECT_EQ(eval("return tostring(CV.UISystem.JoinType.Miter ~= CV.UISystem.JoinType.Bevel)"), "true");
}

}  // namespace
}  // namespace ui_testing
