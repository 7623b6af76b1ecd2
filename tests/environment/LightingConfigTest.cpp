// Scene time and the configs that follow it.
#include <cmath>
#include <limits>

#include "EnvironmentTestSupport.h"
#include "environment/lighting/CharacterCustomLightingScene.h"
#include "environment/lighting/FogEx.h"
#include "environment/lighting/NightEnvConfig.h"
#include "environment/lighting/SceneConfig.h"
#include "environment/lighting/SceneTime.h"

namespace environment_test {
namespace {

using VorelRP::CharacterCustomLightingScene;
using VorelRP::FogEx;
using VorelRP::SceneTime;

using SceneTimeTest = EnvFixture;

// The cases build on each other, since an event is raised only when the stored value changes.
// 0.005 snaps to the 0 already stored, and NaN comes when the value is 0 again, so neither raises.
// Reordering the cases would change the expected count.
TEST_F(SceneTimeTest, ValuesAreClampedSnappedNearZeroAndRepeatsIgnored) {
    struct Case {
        float set;
        float stored;
    };
    const Case cases[] = {{0.005f, 0}, {1.7f, 1}, {0.5f, 0.5f}, {-3, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    int raised = 0;
    // The key identifies the handler, so it can be removed later without the original callable.
    SceneTime::TimeChanged().Add(Delegate<void()>([&] { ++raised; }, DelegateKey{&raised, 1, 0}));
    for (const Case& c : cases) {
        SceneTime::set_CurrentTime(c.set);
        EXPECT_EQ(SceneTime::CurrentTime(), c.stored) << c.set;
    }
    EXPECT_EQ(raised, 3);  // 0.005 and NaN change nothing; 1, 0.5, 0 do
    EXPECT_TRUE(m_Player.log().Contains("not a finite number"));
    EXPECT_EQ(Shader::GetGlobalVector("g_SceneTime"), Vector4(0, 0, 0, 0));
    SceneTime::set_CurrentTime(0.25f);
    SceneTime::set_CurrentTime(0.25f);
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(Shader::GetGlobalVector("g_SceneTime"), Vector4(0.25f, 0, 0, 0));
    // An empty callable with the same key is enough to remove the handler. It has to go, because
    // the event is static and the handler refers to a local variable of this test.
    SceneTime::TimeChanged().Remove(Delegate<void()>([] {}, DelegateKey{&raised, 1, 0}));
}

using FogTest = EnvFixture;

// At time 0.5 the non-uniform case blends day and night halfway: distance (5 + 15) / 2 = 10 and
// height (0 + 10) / 2 = 5. Fall-offs are blended first and then raised to the fourth power: 0.75^4
// = 0.5625 * 0.5625. The uniform case keeps the day values, with 0.5^4 = 0.0625.
TEST_F(FogTest, UniformSettingKeepsDayParametersWhileTheColourFollowsTheTime) {
    struct Case {
        bool uniform;
        Vector4 params;
    };
    // Day: distance 5, height 0, fall-offs 0.5; night: distance 15, height 10, fall-offs 1.
    const Case cases[] = {{true, {5, 0, 0.0625f, 0.0625f}}, {false, {10, 5, 0.5625f * 0.5625f, 0.5625f * 0.5625f}}};
    for (const Case& c : cases) {
        auto* fog = Add<FogEx>("Fog");
        // Adding the component enables it at once, so it is switched off until its fields are set.
        fog->set_enabled(false);
        fog->m_UseUniformSetting = c.uniform;
        fog->m_DayTimeDistanceFalloff = fog->m_DayTimeHeightFalloff = 0.5f;
        fog->m_NightTimeDistanceFalloff = fog->m_NightTimeHeightFalloff = 1;
        fog->m_NightTimeDistanceStart = 15;
        fog->m_NightTimeHeightStart = 10;
        fog->m_DayTimeFogColor = Color(1, 1, 1, 1);
        fog->m_NightTimeFogColor = Color(0, 0, 0, 1);
        // Turned on beforehand so that the check below can show the component switching the
        // engine's own fog off.
        RenderSettings::set_fog(true);
        fog->set_enabled(true);
        SceneTime::set_CurrentTime(0.5f);
        fog->UpdateSetting();
        EXPECT_TRUE(Near(Shader::GetGlobalVector("_Vorel_FogParam"), c.params)) << c.uniform;
        EXPECT_TRUE(Near(Shader::GetGlobalColor("_Vorel_FogColor"), Color(0.5f, 0.5f, 0.5f, 1)));
        EXPECT_FALSE(RenderSettings::fog());
        Object::DestroyImmediate(fog->gameObject());
        // The scene time is static and would otherwise carry over into the next case.
        SceneTime::set_CurrentTime(0);
    }
}

// The keyword is global and shared by both components, so disabling one must not clear it while
// the other still needs it.
TEST_F(FogTest, TheKeywordStaysOnWhileAnyFogIsEnabled) {
    auto* a = Add<FogEx>("A");
    auto* b = Add<FogEx>("B");
    EXPECT_TRUE(Shader::IsKeywordEnabled(FogEx::kKeyword));
    b->set_enabled(false);
    EXPECT_TRUE(Shader::IsKeywordEnabled(FogEx::kKeyword));
    EXPECT_EQ(VorelRP::SceneConfigList::instance().Get().size(), 1u);
    a->set_enabled(false);
    EXPECT_FALSE(Shader::IsKeywordEnabled(FogEx::kKeyword));
}

TEST_F(FogTest, TheManagerRewritesEveryRegisteredConfigEachFrame) {
    Add<FogEx>("Fog");
    auto* night = Add<VorelRP::NightEnvConfig>("Night");
    night->m_NightTimeEnvColor = Color(0.1f, 0.2f, 0.3f, 1);
    Step();
    // The write happened when the component was added, before the step, and counts toward the
    // frame that this step finishes.
    EXPECT_EQ(CountWrites("_Vorel_FogParam", true), 1);  // on enabling only
    Step();
    EXPECT_EQ(CountWrites("_Vorel_FogParam", true), 0);
    // Without a manager the night colour still follows a time change directly.
    SceneTime::set_CurrentTime(0.5f);
    // The night colour is sent in full at time 0.5, not blended by the time.
    EXPECT_EQ(Shader::GetGlobalColor("DNS_NightTimeEnvColor"), Color(0.1f, 0.2f, 0.3f, 1));
    Add<VorelRP::SceneConfigManager>("Manager");
    EXPECT_NE(VorelRP::SceneConfigManager::instance(), nullptr);
    Step();
    EXPECT_EQ(CountWrites("_Vorel_FogParam", true), 1);
    EXPECT_EQ(CountWrites("_Vorel_FogColor", true), 1);
    Step();
    // Nothing has changed since the previous frame, but the manager still writes once per frame.
    EXPECT_EQ(CountWrites("_Vorel_FogParam", true), 1);
}

using CharacterLightingTest = EnvFixture;

// The alpha is a flag for the shader: -1 when custom lighting is off, 1 when it is on, whatever
// alpha the custom colours have (0.2 here). At time 0.5 the off case blends intensities 1 and 2 to
// 1.5, and the on case blends white and black to 0.5.
TEST_F(CharacterLightingTest, LightAlphaTellsWhetherCustomLightingIsOn) {
    struct Case {
        bool custom;
        Color expected;
        bool keyword;
    };
    const Case cases[] = {{false, Color(1.5f, 1.5f, 1.5f, -1), false}, {true, Color(0.5f, 0.5f, 0.5f, 1), true}};
    for (const Case& c : cases) {
        GameObject* go = Make("Character");
        go->SetActive(false);
        auto* l = go->AddComponent<CharacterCustomLightingScene>();
        l->m_UseCustomLighting = c.custom;
        l->m_DaytimeLightIntensity = 1;
        l->m_NighttimeLightIntensity = 2;
        l->m_CustomDayTimeLightColor = Color(1, 1, 1, 0.2f);
        l->m_CustomNightTimeLightColor = Color(0, 0, 0, 0.2f);
        l->m_DayTimeEnvIntensity = 1;
        l->m_NightTimeEnvIntensity = 3;
        // Set before activation, so enabling the component already computes its values for 0.5.
        SceneTime::set_CurrentTime(0.5f);
        go->SetActive(true);
        EXPECT_TRUE(Near(Shader::GetGlobalColor("_CharacterCustomLightColor"), c.expected)) << c.custom;
        // y is the environment intensity halfway between 1 and 3. x is 0 as no cubemap is
        // assigned.
        EXPECT_TRUE(Near(Shader::GetGlobalVector("_CharacterCustomEnvColor"), Vector4(0, 2, 0, 0)));
        EXPECT_EQ(Shader::IsKeywordEnabled(CharacterCustomLightingScene::kKeyword), c.keyword);
        Object::DestroyImmediate(go);
        SceneTime::set_CurrentTime(0);
    }
}

// Enabled components form a stack of which only the newest is active. The active one is registered
// in the config list and supplies the global colour.
TEST_F(CharacterLightingTest, TheLastEnabledWinsAndDisablingItRestoresTheOneBefore) {
    CharacterCustomLightingScene::InstallTimeHook();
    auto* first = Add<CharacterCustomLightingScene>("First");
    first->m_DaytimeLightIntensity = 1;
    // The intensity was changed after the component was enabled, so the colour has to be
    // recomputed and then sent by hand. The second component avoids this by being disabled while
    // it is set up.
    first->UpdateColor();
    first->UpdateSetting();
    auto* second = Add<CharacterCustomLightingScene>("Second");
    second->set_enabled(false);
    second->m_DaytimeLightIntensity = 3;
    second->set_enabled(true);
    EXPECT_EQ(Shader::GetGlobalColor("_CharacterCustomLightColor"), Color(3, 3, 3, -1));
    EXPECT_FALSE(VorelRP::SceneConfigList::instance().Contains(first));
    EXPECT_TRUE(VorelRP::SceneConfigList::instance().Contains(second));

    // The active one follows the scene time through the start-up hook.
    second->m_NighttimeLightIntensity = 1;
    SceneTime::set_CurrentTime(0.5f);
    // Halfway between day 3 and night 1 is 2. No manager or manual update is involved, so the
    // value comes from the hook installed above.
    EXPECT_EQ(second->DNS_LightColor, Color(2, 2, 2, -1));

    // Disabling the inactive one changes nothing on screen.
    first->set_enabled(false);
    second->UpdateSetting();
    EXPECT_EQ(Shader::GetGlobalColor("_CharacterCustomLightColor"), Color(2, 2, 2, -1));
    // Enabling it again puts it on top of the stack, even though it was created first.
    first->set_enabled(true);
    EXPECT_EQ(Shader::GetGlobalColor("_CharacterCustomLightColor"), Color(1, 1, 1, -1));
    first->set_enabled(false);
    EXPECT_EQ(Shader::GetGlobalColor("_CharacterCustomLightColor"), Color(2, 2, 2, -1));
    second->set_enabled(false);
    // With no component left, the colour is cleared to zero, alpha included, which differs from
    // the -1 of an active component without custom lighting.
    EXPECT_EQ(Shader::GetGlobalColor("_CharacterCustomLightColor"), Color(0, 0, 0, 0));
    EXPECT_TRUE(CharacterCustomLightingScene::customLightingScenes().empty());
}

TEST_F(CharacterLightingTest, BakedCoefficientsAreSentOnlyWhenTheFirstHasX) {
    for (float x : {0.0f, 0.7f}) {
        GameObject* go = Make("Character");
        go->SetActive(false);
        auto* l = go->AddComponent<CharacterCustomLightingScene>();
        l->m_UseCustomLighting = true;
        // The other eight coefficients have x = 1 in both rounds, so only the first one's x can
        // decide whether the set is sent.
        for (int i = 0; i < 9; ++i) l->shCoefficients[static_cast<std::size_t>(i)] = Vector4(i == 0 ? x : 1.0f, 0, 0, static_cast<float>(i));
        auto* cube = Object::Create<Cubemap>(32, TextureFormat::RGBA32, true);
        l->m_CustomCubemap = cube;
        // Starts a new frame log, so that the names read below come from the activation alone.
        Step();
        go->SetActive(true);
        const std::vector<std::string> vectors = Logged(GlobalKind::Vector);
        const bool sent = std::count(vectors.begin(), vectors.end(), "Custom_SH3") == 1;
        EXPECT_EQ(sent, x != 0) << x;
        EXPECT_EQ(std::count(vectors.begin(), vectors.end(), "Custom_SH4"), 0);
        EXPECT_EQ(Shader::GetGlobalTexture("_CharacterCustomCubemap"), cube);
        // Matches the mip count of a 32 texel cubemap with mips: 32, 16, 8, 4, 2, 1 make 6 levels.
        EXPECT_EQ(Shader::GetGlobalVector("_CharacterCustomEnvColor").x, 6);
        Object::DestroyImmediate(go);
        // The cubemap was not handed to Own, so it is destroyed here, after the component that
        // refers to it.
        Object::DestroyImmediate(cube);
    }
}

}  // namespace
}  // namespace environment_test
