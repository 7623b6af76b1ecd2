// The ambient whale: rolls, targets, swimming and the breath cycle.
#include "EnvironmentTestSupport.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/Table.h"
#include "environment/EnvironmentTypes.h"
#include "environment/fogofwar/FogManager.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "environment/whale/WhaleStateController.h"
#include "support/LogCapture.h"

namespace environment_test {
namespace {

class WhaleTest : public EnvFixture {
protected:
    WhaleStateController* MakeWhale() { return Add<WhaleStateController>("Whale"); }
    // A seed whose first draw from 1 to 99 is that value.
    static std::uint32_t SeedDrawing(int value) {
        // Tries seeds in turn, as the upper bound 100 is excluded and the draws are 1 to 99. The
        // search starts at 1, so the 0 returned on failure cannot be a found seed. It leaves the
        // generator one draw on, so callers must seed again.
        for (std::uint32_t seed = 1; seed < 100000; ++seed) {
            Random::InitState(seed);
            if (Random::Range(1, 100) == value) return seed;
        }
        return 0;
    }
    template <typename S>
    static bool In(const WhaleStateController* w) {
        return dynamic_cast<const S*>(w->currentState()) != nullptr;
    }
};

TEST_F(WhaleTest, ARollOfFifteenSucceedsAndSixteenFails) {
    WhaleStateController* whale = MakeWhale();
    // A roll succeeds when the draw is not above the given chance, so 15 and 16 are the two sides
    // of the limit.
    for (auto [draw, expected] : {std::pair{15, true}, std::pair{16, false}}) {
        const std::uint32_t seed = SeedDrawing(draw);
        ASSERT_NE(seed, 0u);
        Random::InitState(seed);
        // Set to a nonzero value so that both outcomes can be seen to clear the breath timer.
        whale->m_BreathTime = 40;
        EXPECT_EQ(whale->Roll(15), expected) << draw;
        EXPECT_EQ(whale->m_BreathTime, 0);
    }
}

TEST_F(WhaleTest, TargetsLieAtLeastTwentyUnitsAwayAtTheSwimmingDepth) {
    WhaleStateController* whale = MakeWhale();
    whale->transform()->set_localPosition({0, -6, 0});
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        Random::InitState(seed);
        whale->ChooseTarget();
        const Vector3 t = whale->newPosition;
        // Measured from the origin with the depth included: 19 units out gives sqrt(361 + 36) ≈
        // 19.92, still short of 20.
        ASSERT_GE(t.magnitude(), 20) << seed;  // a draw 19 units away is drawn again
        ASSERT_FLOAT_EQ(t.y, -6);
        ASSERT_LE(std::fabs(t.x), 60);
        ASSERT_LE(std::fabs(t.z), 60);
    }
}

TEST_F(WhaleTest, TheWhaleSwimsHorizontallyTowardItsTarget) {
    Random::InitState(7);
    WhaleStateController* whale = MakeWhale();
    whale->init(false);
    ASSERT_TRUE(In<WhaleMove>(whale));
    const Vector3 target = whale->newPosition;
    const float before = (target - whale->transform()->localPosition()).magnitude();
    Step(100);  // 5 s
    const Vector3 p = whale->transform()->localPosition();
    EXPECT_FLOAT_EQ(p.y, -6);
    EXPECT_LT((target - p).magnitude(), before);
}

TEST_F(WhaleTest, ABreathWhileTouchedSinksAtOnceAndSwimsOn) {
    testing_support::LogCapture log;
    WhaleStateController* whale = MakeWhale();
    whale->init(false);
    // No interval and a chance of 100 make the next frame start a breath for certain, since draws
    // stop at 99.
    whale->m_BreathInterval = 0;
    whale->m_Breath_Probability = 100;
    whale->OnTriggerEnter(nullptr);
    Step();
    EXPECT_TRUE(In<WhaleBreathing>(whale));
    // Raised once the breath has begun, so that the whale does not start another before the state
    // is checked.
    whale->m_BreathInterval = 1000;
    Step(24);  // one frame at the top, then the 1 s pause at the depth
    EXPECT_TRUE(In<WhaleMove>(whale));
    EXPECT_FLOAT_EQ(whale->transform()->localPosition().y, -6);
    // The whale has no animator here, and the message must come once, not on each frame or state
    // change.
    EXPECT_EQ(log.Count("no animator"), 1u);
}

TEST_F(WhaleTest, TriggerContactsCountWhatTouchesTheWhaleUntilItGoes) {
    WhaleStateController* whale = MakeWhale();
    whale->gameObject()->AddComponent<SphereCollider>()->set_isTrigger(true);
    GameObject* boat = Make("Boat");
    boat->transform()->set_position(whale->transform()->position() + Vector3(0.8f, 0, 0));
    boat->AddComponent<BoxCollider>();
    Step();
    EXPECT_EQ(whale->isCrashCount, 1);
    Step(3);
    // A contact is counted when it begins, not again for each frame it lasts.
    EXPECT_EQ(whale->isCrashCount, 1);
    // Destroying the boat has to end the contact as moving away would; a count left at 1 would
    // keep the whale marked as touched.
    Object::Destroy(boat);
    Step();
    EXPECT_EQ(whale->isCrashCount, 0);
}

TEST_F(WhaleTest, ABreathRisesToTheSurfaceAndSinksBack) {
    WhaleStateController* whale = MakeWhale();
    whale->init(false);
    whale->m_BreathInterval = 0;
    whale->m_Breath_Probability = 100;
    Step();
    ASSERT_TRUE(In<WhaleBreathing>(whale));
    whale->m_BreathInterval = 1000;
    float top = -6;
    // Stops after 200 frames, 10 s, so a whale that never sinks fails the checks below and does
    // not hang the test.
    for (int i = 0; i < 200 && In<WhaleBreathing>(whale); ++i) {
        Step();
        top = std::max(top, whale->transform()->localPosition().y);
    }
    EXPECT_GE(top, -1.5f);
    EXPECT_TRUE(In<WhaleMove>(whale));
    EXPECT_LE(whale->transform()->localPosition().y, -6);
    EXPECT_EQ(whale->m_BreathTime, 0);
}

TEST_F(WhaleTest, AtATargetEveryRollAfterTheWaitRestartsTheBreathTimer) {
    WhaleStateController* whale = MakeWhale();
    whale->init(false);
    // The target is the whale's own position, so it has arrived from the start; with a chance of 0
    // no roll can give it a new one.
    whale->newPosition = whale->transform()->localPosition();
    whale->m_NewPos_Probability = 0;
    whale->ResetNewPositionTime(0);
    Step(20);  // 1 s: still waiting
    EXPECT_NEAR(whale->m_BreathTime, 1, 1e-4f);
    Step(50);  // past 3 s: a roll every frame
    // After 3.5 s the timer would read 3.5 without rolls, but a failed roll clears it too.
    EXPECT_EQ(whale->m_BreathTime, 0);
    EXPECT_EQ(whale->newPosition, whale->transform()->localPosition());
}

TEST_F(WhaleTest, ATripLongerThanEighteenSecondsGetsANewTarget) {
    WhaleStateController* whale = MakeWhale();
    whale->init(false);
    // A whale that cannot move never arrives, so a new target can come from the time limit alone.
    whale->whaleSpeed = 0;
    const Vector3 first = whale->newPosition;
    Step(355);  // 17.75 s
    EXPECT_EQ(whale->newPosition, first);
    // 362 frames make 18.1 s, just past the limit of 18; the trip timer has then restarted and
    // holds no more than a few frames.
    Step(7);
    EXPECT_NE(whale->newPosition, first);
    EXPECT_LT(whale->m_NewPositionTime, 0.2f);
}

TEST_F(WhaleTest, ScriptsStartTheWhaleAndUnlockFogByTheirMembers) {
    WhaleStateController* whale = MakeWhale();
    GameObject* go = Make("Fog");
    // Kept inactive until the area and fogs are set, so the manager has them when it becomes
    // active. Fog 2 covers cell (1, 1), which lies inside the 4 by 4 area.
    go->SetActive(false);
    auto* fog = go->AddComponent<CV::FogManager>();
    fog->m_Rect = RectInt(0, 0, 4, 4);
    fog->m_Fogs = {{2, {{1, 1}}}};
    go->SetActive(true);
    // The types are registered before the binders are applied, so that the script finds init and
    // Unlock on the two objects.
    VorelRP::RegisterEnvironmentLua();
    lua::Env env;
    lua::Binders::ApplyAll(env);
    env.Global().Set("whale", ObjRef<WhaleStateController>(whale));
    env.Global().Set("fog", ObjRef<CV::FogManager>(fog));
    env.DoString("whale:init(false) fog:Unlock(2)", "probe");
    EXPECT_TRUE(In<WhaleMove>(whale));
    EXPECT_TRUE(fog->CellAt(1, 1)->state);
}

}  // namespace
}  // namespace environment_test
