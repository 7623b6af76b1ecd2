// Layout values report a change through their Lua events, and nothing for a value that is
// approximately the current one.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "luabind/helpers/TestBattleParams.h"
#include "support/TestPlayer.h"

namespace {

using engine::Vector2;
using engine::Vector3;

class TestBattleParamsTest : public ::testing::Test {
protected:
    TestBattleParamsTest() {
        // record reads v.x and v.y, so the vector types must be bound in this environment before
        // an event is raised.
        engine::lua::BindMath(env);
        params = engine::GameObject::Create("params")->AddComponent<CV::TestBattleParams>();
        env.DoString(R"(
            seen = {}
            target = {}
            function record(self, v) seen[#seen + 1] = tostring(v.x) .. ',' .. tostring(v.y) end)");
        auto record = env.Global().Get<engine::lua::Ref>("record");
        auto target = env.Global().Get<engine::lua::Table>("target");
        // The three events share one record function, and each gets its own reference: two clones,
        // then the original, which is not used after the move.
        params->m_OnColGapChanged.AddListener(record.Clone(), target);
        params->m_OnRowGapChanged.AddListener(record.Clone(), target);
        params->m_OnStartOffsetChanged.AddListener(std::move(record), target);
    }
    // Counts the entries of all three events together.
    int Seen() { return env.DoString("return #seen").at(0).As<int>(); }

    testing_support::TestPlayer player;
    engine::lua::Env env;
    CV::TestBattleParams* params = nullptr;
};

TEST_F(TestBattleParamsTest, ApproximatelyEqualValuesRaiseNothing) {
    struct Case {
        float from, to;
        int events;
    };
    // The tolerance grows with the values: a step of about 0.0001 at 1000 is ignored, whereas 1e-7
    // away from 0 is a change.
    const Case cases[] = {{1, 1.0000001f, 0}, {0, 1e-7f, 1}, {1e-7f, 1e-7f, 0}, {1000, 1000.0001f, 0}, {1, 1.001f, 1}};
    for (const Case& c : cases) {
        // Written straight to the field, so setting the start value raises no event.
        params->m_ColGap = {c.from, 0};
        int before = Seen();
        params->set_colGap({c.to, 0});
        EXPECT_EQ(Seen() - before, c.events) << c.from << " to " << c.to;
        // The getter is expected to give the new value after an event and the old one otherwise.
        EXPECT_FLOAT_EQ(params->colGap().x, c.events ? c.to : c.from);
    }
    // record looks seen up on each call, so a new global table restarts the log.
    env.DoString("seen = {}");
    params->set_rowGap({0, 2});
    params->set_startOffset({0, 0, -3});
    params->set_startOffset({0, 0, -3.0000001f});
    // Only x and y are recorded, so the offset 0, 0, -3 shows as 0.0,0.0, and the last setter adds
    // no entry.
    EXPECT_EQ(env.DoString("return table.concat(seen, ' ')").at(0).As<std::string>(), "0.0,2.0 0.0,0.0");
    EXPECT_EQ(params->startOffset(), Vector3(0, 0, -3));
}

TEST_F(TestBattleParamsTest, TemplateReaderTakesTheValues) {
    // The JSON below holds no references, so a resolver that finds nothing is enough.
    struct NoRefs : engine::content::TemplateResolver {
        engine::Object* Resolve(const nlohmann::json&) const override { return nullptr; }
    } resolver;
    params->Deserialize(nlohmann::json::parse(R"({"m_ColGap": [1, 2], "m_RowGap": [3, 4], "m_StartOffset": [5, 6, 7]})"),
                        resolver);
    EXPECT_EQ(params->colGap(), Vector2(1, 2));
    EXPECT_EQ(params->rowGap(), Vector2(3, 4));
    EXPECT_EQ(params->startOffset(), Vector3(5, 6, 7));
    EXPECT_EQ(Seen(), 0);  // reading raises no event
}

}  // namespace
