// The scripts drive the three times by their reflection names.
#include "EnvironmentTestSupport.h"
#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"
#include "engine/lua/MathBindings.h"
#include "environment/lighting/DayNightSystem.h"
#include "environment/lighting/LightingTween.h"
#include "environment/lighting/SceneTime.h"
#include "environment/lighting/WeatherSystem.h"

namespace environment_test {
namespace {

using VorelRP::LightingTween;

// Runs scripts against the environment classes and checks the result from C++. The base
// constructor clears the environment statics before the script state is filled. The classes are
// registered before ApplyAll, so that it finds them when it binds into env. Since env is a member
// of the derived class, it is destroyed before the base destructor destroys the game objects that
// scripts may still refer to.
class EnvironmentLua : public EnvFixture {
protected:
    EnvironmentLua() {
        VorelRP::RegisterEnvironmentLua();
        lua::BindMath(env);
        lua::Binders::ApplyAll(env);
    }
    lua::Env env;
};

TEST_F(EnvironmentLua, ScriptsSetTheTimesAndSwitchesByName) {
    env.DoString(R"(
        VorelRP.SceneTime.CurrentTime = 0.5
        VorelRP.DayNightSystem.CurrentTime = 1.5
        VorelRP.DayNightSystem.InitShaderValue(0.25)
        VorelRP.DayNightSystem.EnterForceAmbientMode()
        VorelRP.WeatherSystem.IsSpecialWether = true
        VorelRP.WeatherSystem.SetWeatherParams(engine.Color(1, 0, 0, 1), 2, engine.Color(0, 1, 0, 1))
        VorelRP.WeatherSystem.CurrentTime = 1
        VorelRP.WeatherSystem.SetWavePower(2)
        VorelRP.WeatherSystem.SetBuildingAndOceanLight(true)
    )",
                 "probe");
    EXPECT_EQ(VorelRP::SceneTime::CurrentTime(), 0.5f);
    // 1.5 comes back unchanged: this time is not limited to 1, while SceneTime stores 1.7 as 1.
    EXPECT_EQ(VorelRP::DayNightSystem::CurrentTime(), 1.5f);
    EXPECT_TRUE(VorelRP::DayNightSystem::inForceMode());
    EXPECT_TRUE(VorelRP::WeatherSystem::IsSpecialWether());
    EXPECT_EQ(VorelRP::WeatherSystem::CurrentTime(), 1);
    EXPECT_EQ(VorelRP::WeatherSystem::changeLightIntensity(), 2);
    EXPECT_EQ(RenderSettings::ambientLight(), Color(1, 1, 1, 1));  // the forced day ambient; no weather component blends it
    // The global ends at 1, neither the 0.25 given to InitShaderValue nor the 1.5 stored as
    // CurrentTime.
    EXPECT_EQ(Shader::GetGlobalFloat("_DayNightTime"), 1);
    auto read = env.DoString("return VorelRP.SceneTime.CurrentTime, VorelRP.DayNightSystem.CurrentTime, VorelRP.WeatherSystem.IsSpecialWether",
                             "read");
    EXPECT_EQ(read[0].As<float>(), 0.5f);
    EXPECT_EQ(read[1].As<float>(), 1.5f);
    EXPECT_TRUE(read[2].As<bool>());
}

// The tween made here has no game object, light or tween data, so TweenTo(0) has nothing to start
// and must return without a script error.
TEST_F(EnvironmentLua, ALightingTweenIsMadeAndDrivenFromAScript) {
    auto result = env.DoString(R"(
        local t = VorelRP.LightingTween()
        t:TweenTo(0)
        return t.isTweening, t.light == nil
    )",
                               "tween");
    EXPECT_FALSE(result[0].As<bool>());
    EXPECT_TRUE(result[1].As<bool>());
}

TEST_F(EnvironmentLua, TheTweensLightIsReachable) {
    GameObject* go = Make("Lit");
    // Kept inactive while it is filled, so the tween finds its light, duration and data in place
    // when it wakes.
    go->SetActive(false);
    go->AddComponent<Light>()->set_intensity(0.25f);
    auto* tween = go->AddComponent<LightingTween>();
    // With a duration of 0 the target intensity must be in place when TweenTo returns, as no frame
    // is stepped before it is read.
    tween->m_Duration = 0;
    tween->m_TweenData = {{Vector3(0, 0, 0), Color(1, 1, 1, 1), 2, Color(1, 1, 1, 1)}};
    go->SetActive(true);
    env.Global().Set("tween", ObjRef<LightingTween>(tween));
    // The old intensity goes into a local first, because the return list is evaluated after
    // TweenTo has changed it.
    auto result = env.DoString("local before = tween.light.intensity; tween:TweenTo(0); return before, tween.light.intensity", "lit");
    EXPECT_EQ(result[0].As<float>(), 0.25f);
    EXPECT_EQ(result[1].As<float>(), 2.0f);
}

}  // namespace
}  // namespace environment_test
