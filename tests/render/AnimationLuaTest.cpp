// The scripts' faces of the device tier, the animation helpers and the flip-book players.
#include <gtest/gtest.h>

#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "render/WorldRenderSupport.h"
#include "render/animation/AnimationHelpers.h"
#include "render/animation/FrameAnimations.h"
#include "render/performance/PerformanceSuggestion.h"

namespace world_render_test {
namespace {

class AnimationLuaTest : public WorldFixture {};

// Registers three groups of bindings, runs one script over them and reads the outcome from C++.
// The script leaves small global functions behind because GetFunction fetches its values by
// calling a function by name.
TEST_F(AnimationLuaTest, ScriptsReadTheTierAndListenToAnimationEvents) {
    CV::Performance::RegisterPerformanceLua();
    CV::RegisterAnimationHelperLua();
    CV::Animations::RegisterFrameAnimationLua();
    engine::lua::Env env;
    engine::lua::Binders::ApplyAll(env);
    // onChange is a named local so that Remove gets the same function that Add got. Level 3 is set
    // while it listens and level 2 after it is removed, so changed ends at 1 while the level reads
    // 2.
    env.DoString(R"(
        heard = {}
        changed = 0
        local function onChange(level) changed = changed + 1 end
        CV.Performance.PerformanceSuggestion.OnPerformanceLevelChanged:Add(onChange)
        CV.Performance.PerformanceSuggestion.OverridePerformanceLevel(3)
        CV.Performance.PerformanceSuggestion.OnPerformanceLevelChanged:Remove(onChange)
        CV.Performance.PerformanceSuggestion.OverridePerformanceLevel(2)
        level = CV.Performance.PerformanceSuggestion.GetPerformanceLevel()
        gpu = CV.Performance.PerformanceSuggestion.GetGPUName()
        CV.AnimationManager.EventLister:Add(function(name) heard[#heard + 1] = name end)
        CV.AnimationManager.OnEventLister("attack_end")
        clip = CV.Animations.SpriteAnimationClip.New()
        function changedCount() return changed end
        function levelNow() return level end
        function gpuName() return gpu end
        function firstHeard() return heard[1] end
        function theClip() return clip end
    )",
                 "anim");
    EXPECT_EQ(env.GetFunction<int()>("changedCount")(), 1);
    EXPECT_EQ(env.GetFunction<int()>("levelNow")(), 2);
    // The name depends on the machine, so Lua's answer is compared with the C++ one instead of a
    // fixed text.
    EXPECT_EQ(env.GetFunction<std::string()>("gpuName")(), CV::Performance::PerformanceSuggestion::GetGPUName());
    EXPECT_EQ(env.GetFunction<std::string()>("firstHeard")(), "attack_end");
    auto* clip = env.GetFunction<CV::Animations::SpriteAnimationClip*()>("theClip")();
    ASSERT_NE(clip, nullptr);
    // A clip made by New() has no frames yet, so its length is 0.
    EXPECT_FLOAT_EQ(clip->Length(), 0);
    Object::DestroyImmediate(clip);  // scripts own the clips they make
    // The static event still holds the script's function, which belongs to the local env and must
    // go before it.
    CV::AnimationManager::EventLister.Clear();
    // The overridden level is static as well; without the reset, level 2 would carry over into
    // later tests.
    CV::Performance::PerformanceSuggestion::ResetCachedLevel();
}

}  // namespace
}  // namespace world_render_test
