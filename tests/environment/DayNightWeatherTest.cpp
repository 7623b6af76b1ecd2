// Day-night lighting, special weather and the lighting tween.
#include <limits>

#include "EnvironmentTestSupport.h"
#include "engine/core/Scene.h"
#include "environment/lighting/DayNightSystem.h"
#include "environment/lighting/LightingTween.h"
#include "environment/lighting/WeatherSystem.h"
#include "environment/water/Ocean.h"

namespace environment_test {
namespace {

using VorelRP::DayNightSystem;
using VorelRP::LightingTween;
using VorelRP::WeatherSystem;

// Day and night get opposite extremes, white against black and 1 against 0, so the lights show
// directly which end of the time range was applied. Time 0 is day and 1 is night.
class DayNightTest : public EnvFixture {
protected:
    DayNightTest() {
        GameObject* go = Make("Sun");
        // Inactive until the light and both sets of values are assigned, so the system never
        // starts with half of them.
        go->SetActive(false);
        sun = go->AddComponent<Light>();
        system = go->AddComponent<DayNightSystem>();
        system->m_MainLight = sun;
        system->m_DayTimeAmbientColor = Color(1, 1, 1, 1);
        system->m_NightTimeAmbientColor = Color(0, 0, 0, 1);
        system->m_DayTimeLightIntensity = 1;
        system->m_NightTimeLightIntensity = 0;
        go->SetActive(true);
    }
    Light* sun = nullptr;
    DayNightSystem* system = nullptr;
};

TEST_F(DayNightTest, TheTimeIsStoredUnclampedWhileLightsUseItClamped) {
    DayNightSystem::set_CurrentTime(1.5f);
    EXPECT_EQ(DayNightSystem::CurrentTime(), 1.5f);
    EXPECT_EQ(Shader::GetGlobalFloat("_DayNightTime"), 1.5f);
    // The stored 1.5 is limited to 1 for lighting, which gives the pure night values instead of
    // going past them.
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0, 0, 0, 1));
    EXPECT_EQ(sun->intensity(), 0);
    EXPECT_EQ(sun->color(), Color(0, 0, 1, 1));
    // The direction turns along the arc between the two angle triples.
    const Vector3 night = Quaternion::Euler(Vector3(160, -70, 0)) * Vector3::forward;
    EXPECT_LT((sun->transform()->forward() - night).magnitude(), 1e-3f);

    DayNightSystem::set_CurrentTime(std::numeric_limits<float>::infinity());
    // A value that is not finite is refused as a whole and the previous time stays.
    EXPECT_EQ(DayNightSystem::CurrentTime(), 1.5f);
    // Starts a new frame, so the write made earlier does not count below.
    Step();
    // Equal to the stored time, so not even the shader global is written again.
    DayNightSystem::set_CurrentTime(1.5f);
    EXPECT_EQ(CountWrites("_DayNightTime"), 0);
}

TEST_F(DayNightTest, ForcedAmbientModeKeepsLightsButStillMovesTheTimeAndOcean) {
    GameObject* oceanGo = Make("Ocean");
    auto* ocean = oceanGo->AddComponent<WaterSystem::Ocean>();
    DayNightSystem::EnterForceAmbientMode();
    EXPECT_EQ(RenderSettings::ambientLight(), Color(1, 1, 1, 1));  // the day ambient of the last one created
    // Time 1 would normally mean night. The light and the ambient stay at their day values, while
    // the shader global and the ocean follow the time.
    DayNightSystem::set_CurrentTime(1);
    EXPECT_EQ(sun->intensity(), 1);
    EXPECT_EQ(RenderSettings::ambientLight(), Color(1, 1, 1, 1));
    EXPECT_EQ(Shader::GetGlobalFloat("_DayNightTime"), 1);
    EXPECT_EQ(ocean->currentTime(), 1);
    DayNightSystem::QuitForceMode();
    // Leaving the forced mode applies the stored time 1 straight away, without another call to set
    // it.
    EXPECT_EQ(sun->intensity(), 0);
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0, 0, 0, 1));
}

TEST_F(DayNightTest, AChangeOfTheActiveSceneUpdatesTheLight) {
    DayNightSystem::set_CurrentTime(1);
    // An ambient that is neither day nor night, so the check can tell whether the scene change
    // really wrote it again.
    RenderSettings::set_ambientLight(Color(0.5f, 0.5f, 0.5f, 1));
    Scene* other = SceneManager::CreateScene("Other");
    SceneManager::SetActiveScene(other);
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0, 0, 0, 1));
}

// The light and the ambient start from black and 0 after activation, so a halfway time gives
// exactly half of each target. The parameters are the light colour, its intensity and the ambient
// colour, in that order.
class WeatherTest : public EnvFixture {
protected:
    WeatherTest() {
        GameObject* go = Make("Sun");
        go->SetActive(false);
        sun = go->AddComponent<Light>();
        go->AddComponent<WeatherSystem>()->m_MainLight = sun;
        go->SetActive(true);
        RenderSettings::set_ambientLight(Color(0, 0, 0, 1));
        sun->set_color(Color(0, 0, 0, 1));
        sun->set_intensity(0);
        WeatherSystem::SetWeatherParams(Color(1, 0.5f, 0.25f, 1), 2, Color(0.8f, 0.4f, 0.2f, 1));
    }
    Light* sun = nullptr;
};

TEST_F(WeatherTest, SuccessiveTimesCompoundAndEndExactlyAtTheTargets) {
    WeatherSystem::set_IsSpecialWether(true);
    WeatherSystem::set_CurrentTime(0.5f);
    // Half of the way from black: 0.8 becomes 0.4, 0.4 becomes 0.2 and 0.2 becomes 0.1.
    EXPECT_TRUE(Near(RenderSettings::ambientLight(), Color(0.4f, 0.2f, 0.1f, 1)));
    EXPECT_FLOAT_EQ(sun->intensity(), 1);
    // Each new time blends from the current values, not from the starting ones. Applied again, 0.5
    // would take the intensity from 1 to 1.5, so the repeat has to be ignored.
    WeatherSystem::set_CurrentTime(0.5f);  // the same time twice: nothing
    EXPECT_FLOAT_EQ(sun->intensity(), 1);
    WeatherSystem::set_CurrentTime(1);
    // Compared exactly: at time 1 the targets are reached whatever steps came before.
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0.8f, 0.4f, 0.2f, 1));
    EXPECT_EQ(sun->color(), Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(sun->intensity(), 2);
}

TEST_F(WeatherTest, WithoutSpecialWeatherTheTimeIsStoredButNothingChanges) {
    WeatherSystem::set_CurrentTime(0.5f);
    EXPECT_EQ(WeatherSystem::CurrentTime(), 0.5f);
    EXPECT_EQ(sun->intensity(), 0);
    // Switching the special weather on does not apply the stored time. A different time has to be
    // set before anything changes.
    WeatherSystem::set_IsSpecialWether(true);
    WeatherSystem::set_CurrentTime(0.5f);
    EXPECT_EQ(sun->intensity(), 0);  // an identical value is ignored
}

TEST_F(WeatherTest, SettersRefuseValuesThatAreNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One bad component refuses the whole call: the intensity stays at the fixture's 2 although
    // the 1 passed here is finite.
    WeatherSystem::SetWeatherParams(Color(nan, 0, 0, 1), 1, Color(0, 0, 0, 1));
    EXPECT_EQ(WeatherSystem::changeLightIntensity(), 2);
    WeatherSystem::set_CurrentTime(nan);
    EXPECT_EQ(WeatherSystem::CurrentTime(), 0);
    auto* ocean = Add<WaterSystem::Ocean>("Ocean");
    WeatherSystem::SetWavePower(nan);
    EXPECT_EQ(ocean->wavePower(), 1);
    WeatherSystem::SetWavePower(2);
    EXPECT_EQ(ocean->wavePower(), 2);
    // One error for each refused call: the parameters, the time and the wave power. The valid wave
    // power of 2 adds none.
    EXPECT_EQ(m_Player.log().Texts(LogType::Error).size(), 3u);
}

TEST_F(WeatherTest, TheDarkSwitchSetsTheShaderTimeAndTheOceanOnly) {
    auto* ocean = Add<WaterSystem::Ocean>("Ocean");
    WeatherSystem::SetBuildingAndOceanLight(true);
    EXPECT_EQ(Shader::GetGlobalFloat("_DayNightTime"), 1);
    EXPECT_EQ(ocean->currentTime(), 1);
    // The switch goes past the day-night system, so the time stored there stays at 0 while the
    // shader and the ocean see 1.
    EXPECT_EQ(DayNightSystem::CurrentTime(), 0);
    WeatherSystem::SetBuildingAndOceanLight(false);
    EXPECT_EQ(ocean->currentTime(), 0);
}

class TweenTest : public EnvFixture {
protected:
    // Both presets differ in every value, so a result identifies its preset. Without a light the
    // member stays null, and only the rotation and the ambient can be checked.
    LightingTween* MakeTween(bool withLight) {
        GameObject* go = Make("TweenLight");
        go->SetActive(false);
        if (withLight) light = go->AddComponent<Light>();
        auto* tween = go->AddComponent<LightingTween>();
        tween->m_Duration = 1;
        tween->m_TweenData = {{Vector3(90, 0, 0), Color(1, 0, 0, 1), 3, Color(0, 1, 0, 1)},
                              {Vector3(0, 90, 0), Color(0, 0, 1, 1), 0.5f, Color(0, 0, 1, 1)}};
        go->SetActive(true);
        return tween;
    }
    Light* light = nullptr;
};

TEST_F(TweenTest, TweensOverScaledTimeToThePreset) {
    LightingTween* tween = MakeTween(true);
    // There are two presets, so the valid indices are 0 and 1. An index equal to the count is
    // ignored.
    tween->TweenTo(2);  // the preset count: nothing
    EXPECT_FALSE(tween->isTweening());
    tween->TweenTo(0);
    EXPECT_TRUE(tween->isTweening());
    Step(10);  // half a second
    // Ten frames of 0.05 s are half of the duration, so the intensity is halfway from its starting
    // 1 to 3.
    EXPECT_NEAR(light->intensity(), 2, 1e-4f);
    // 21 frames in all, one more than the full second needs, so rounding in the summed time cannot
    // leave the tween unfinished. The values must then match the preset exactly.
    Step(11);
    EXPECT_FALSE(tween->isTweening());
    EXPECT_EQ(light->color(), Color(1, 0, 0, 1));
    EXPECT_EQ(light->intensity(), 3);
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0, 1, 0, 1));
    EXPECT_NEAR(tween->transform()->eulerAngles().x, 90, 1e-2f);
}

TEST_F(TweenTest, ZeroDurationAppliesAtOnceAndAMissingLightStillTurnsAndLights) {
    LightingTween* tween = MakeTween(false);
    tween->m_Duration = 0;
    // No step follows: with a zero duration the preset is written inside this call.
    tween->TweenTo(1);
    EXPECT_FALSE(tween->isTweening());
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0, 0, 1, 1));
    EXPECT_NEAR(tween->transform()->eulerAngles().y, 90, 1e-2f);
    tween->TweenTo(0);
    // Two tweens ran without a light, but the warning is given only once.
    EXPECT_EQ(m_Player.log().Texts(LogType::Warning).size(), 1u);
}

TEST_F(TweenTest, AnInactiveScenesTweenLeavesTheAmbientAlone) {
    LightingTween* tween = MakeTween(true);
    Scene* other = SceneManager::CreateScene("Other");
    SceneManager::SetActiveScene(other);
    RenderSettings::set_ambientLight(Color(0.3f, 0.3f, 0.3f, 1));
    // Applies the preset within the call, so no frame can come between it and the checks.
    tween->m_Duration = 0;
    tween->TweenTo(0);
    // The light belongs to the tween's own scene and is changed anyway; only the ambient, which is
    // shared through the render settings, is held back.
    EXPECT_EQ(light->intensity(), 3);
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0.3f, 0.3f, 0.3f, 1));
    // Its scene becoming active again writes the selected preset at once.
    light->set_intensity(0);
    SceneManager::SetActiveScene(tween->gameObject()->scene());
    EXPECT_EQ(light->intensity(), 3);
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace environment_test
