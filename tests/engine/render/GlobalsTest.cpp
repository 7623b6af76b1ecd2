/*
 * Checks rendering state that is reached through static calls: shader globals and keywords with
 * their per-frame log, render settings per scene, and quality levels with the pipeline asset they
 * select. Ending a frame with Step turns the running log into the last frame's log, and creating a
 * new player clears globals, keywords and log. The record test reads much of this state back as a
 * single JSON line. Compute buffers and the spherical interpolation of vectors are tested on their
 * own.
 */
#include <cmath>
#include <fstream>

#include "RenderTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/ComputeBuffer.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Shader.h"
#include "engine/render/record/RenderRecord.h"

namespace render_test {
namespace {

using Globals = RenderFixture;

// Reduces log entries to text such as "Float:_Before", so that one comparison covers kind, name
// and order. The values are left out and have to be checked separately.
std::vector<std::string> LoggedNames(const std::vector<GlobalWrite>& log) {
    std::vector<std::string> out;
    for (const GlobalWrite& w : log) out.push_back(std::string(GlobalKindName(w.kind)) + ":" + w.name);
    return out;
}

TEST_F(Globals, ValuesPersistAndReadAcrossNumberKinds) {
    Shader::SetGlobalFloat("_A", 1.5f);
    Shader::SetGlobalInt("_B", 3);
    Shader::SetGlobalColor("_C", Color(1, 0, 0, 1));
    Shader::SetGlobalVector("_D", Vector4(1, 2, 3, 4));
    // Globals outlive the frame they were written in, unlike the log of writes.
    Step(2);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_A"), 1.5f);
    // Reading a float as an int drops the fraction: 1.5 gives 1. Vectors and colours convert
    // component by component, with no clamping, as the colour (1, 2, 3, 4) below shows.
    EXPECT_EQ(Shader::GetGlobalInt("_A"), 1);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_B"), 3.0f);
    EXPECT_EQ(Shader::GetGlobalVector("_C"), Vector4(1, 0, 0, 1));
    EXPECT_EQ(Shader::GetGlobalColor("_D"), Color(1, 2, 3, 4));
    // An unset name reads as a neutral value, zero for a float and identity for a matrix, so
    // HasGlobal is the way to tell it from a value that was set.
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_Unset"), 0.0f);
    EXPECT_FALSE(Shader::HasGlobal("_Unset"));
    EXPECT_EQ(Shader::GetGlobalMatrix("_Unset"), Matrix4x4::identity);

    auto* cube = Own(Object::Create<Cubemap>(64, TextureFormat::RGBA32, true));
    Shader::SetGlobalTexture("_Cube", cube);
    EXPECT_EQ(Shader::GetGlobalTexture("_Cube"), cube);
    // Halving from 64 down to 1 gives 64, 32, 16, 8, 4, 2, 1: seven levels.
    EXPECT_EQ(cube->mipmapCount(), 7);
    Shader::SetGlobalTexture("_Cube", nullptr);
    EXPECT_EQ(Shader::GetGlobalTexture("_Cube"), nullptr);
    // Setting null is a write like any other: the name stays known although its texture is gone.
    EXPECT_TRUE(Shader::HasGlobal("_Cube"));
}

TEST_F(Globals, TheFrameLogKeepsTheFramesWritesInOrderAndLaterWritesGoToTheNextFrame) {
    Shader::SetGlobalFloat("_Before", 1);
    Shader::EnableKeyword("_K");
    Step();
    EXPECT_EQ(LoggedNames(Shader::lastFrameLog()), (std::vector<std::string>{"Float:_Before", "Keyword:_K"}));
    // The running log starts empty after the step, so the writes below belong to the next frame.
    EXPECT_TRUE(Shader::frameLog().empty());
    Shader::DisableKeyword("_K");
    Shader::SetGlobalVectorArray("_Arr", {Vector4(1, 0, 0, 0)});
    EXPECT_EQ(LoggedNames(Shader::frameLog()), (std::vector<std::string>{"Keyword:_K", "VectorArray:_Arr"}));
    // A keyword entry stores its new state as a bool, false for a disable. std::get throws if the
    // entry holds another type, so this line checks the type too.
    EXPECT_FALSE(std::get<bool>(Shader::frameLog()[0].value));
    Step();
    EXPECT_EQ(Shader::lastFrameLog().size(), 2u);
    // A frame without writes still replaces the last log, so old entries are not reported twice.
    Step();
    EXPECT_TRUE(Shader::lastFrameLog().empty());
    EXPECT_FALSE(Shader::IsKeywordEnabled("_K"));
    // A keyword that was turned off stays in the list as off and is not removed.
    EXPECT_EQ(Shader::globalKeywords(), (std::vector<std::pair<std::string, bool>>{{"_K", false}}));
}

TEST_F(Globals, ANewPlayerStartsWithoutGlobalsOrKeywords) {
    Shader::SetGlobalFloat("_Left", 2);
    Shader::EnableKeyword("_LEFT");
    { testing_support::TestPlayer another; }
    // The globals were set under the fixture's player, so a player that started from the existing
    // static state would still see them.
    testing_support::TestPlayer fresh;
    EXPECT_FALSE(Shader::HasGlobal("_Left"));
    EXPECT_FALSE(Shader::IsKeywordEnabled("_LEFT"));
    EXPECT_TRUE(Shader::frameLog().empty());
}

TEST(ComputeBufferTest, CountAndStrideMustBeAboveZeroAndDataMustFit) {
    testing_support::TestPlayer player;
    // Zero count, zero stride and negative count in turn; creation answers with null.
    for (auto [count, stride] : {std::pair{0, 16}, {4, 0}, {-1, 16}}) EXPECT_EQ(ComputeBuffer::Create(count, stride), nullptr);
    // Two elements of 16 bytes, 32 bytes in all.
    auto buffer = ComputeBuffer::Create(2, 16);
    ASSERT_NE(buffer, nullptr);
    // Writing fewer elements than the buffer holds is allowed. Three would take 48 of 32 bytes and
    // are refused, and so is a single float, whose 4 bytes do not match the stride of 16.
    EXPECT_TRUE(buffer->SetData(std::vector<Vector4>{{1, 2, 3, 4}}));
    EXPECT_FALSE(buffer->SetData(std::vector<Vector4>(3)));
    EXPECT_FALSE(buffer->SetData(std::vector<float>{1}));
    // The second element was never written and reads as zero, which also shows that the two
    // refused writes changed nothing.
    EXPECT_EQ(buffer->GetData<Vector4>(), (std::vector<Vector4>{{1, 2, 3, 4}, {0, 0, 0, 0}}));
    // Release ends the contents, not the object: it can still be asked, but reads come back empty
    // and writes are refused.
    buffer->Release();
    EXPECT_FALSE(buffer->IsValid());
    EXPECT_TRUE(buffer->GetData<Vector4>().empty());
    EXPECT_FALSE(buffer->SetData(std::vector<Vector4>{{1, 2, 3, 4}}));
}

TEST(Vector3SlerpTest, TurnsAlongTheArcAndLerpsTheLength) {
    struct Case {
        Vector3 a, b;
        float t;
        Vector3 expected;
    };
    // Sine and cosine of 45 degrees, about 0.707. Halfway along the first arc the direction is (h,
    // h, 0) and the length (1 + 2) / 2 = 1.5, giving about (1.06, 1.06, 0).
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {{1, 0, 0}, {0, 2, 0}, 0.5f, Vector3(h, h, 0) * 1.5f},  // quarter arc, length 1 → 2
        {{1, 0, 0}, {0, 1, 0}, 0, {1, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, 1, {0, 1, 0}},
        {{1, 0, 0}, {0, 1, 0}, 2, {0, 1, 0}},                 // clamped
        {{0, 0, 0}, {0, 4, 0}, 0.25f, {0, 1, 0}},             // a zero end lerps
        {{2, 0, 0}, {2, 0, 0}, 0.5f, {2, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Near(Vector3::Slerp(c.a, c.b, c.t), c.expected, 1e-4f)) << c.a.ToString() << c.t;
    // Opposite ends turn through a perpendicular direction, keeping the length.
    const Vector3 mid = Vector3::Slerp({0, 0, 3}, {0, 0, -3}, 0.5f);
    // Many perpendicular directions would do, so the test fixes only the length of 3 and the right
    // angle to the start.
    EXPECT_NEAR(mid.magnitude(), 3, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(mid, {0, 0, 1}), 0, 1e-4f);
    // Without clamping, t = 2 doubles the quarter turn to a half turn and ends at (-1, 0, 0).
    EXPECT_TRUE(Near(Vector3::SlerpUnclamped({1, 0, 0}, {0, 1, 0}, 2), {-1, 0, 0}, 1e-4f));
}

// The static getters and setters act on the active scene, so switching scenes switches the values
// they see.
TEST_F(Globals, EachSceneHasItsOwnRenderSettings) {
    Scene* first = SceneManager::GetActiveScene();
    EXPECT_EQ(RenderSettings::ambientLight(), Color(0.2f, 0.2f, 0.2f, 1));
    EXPECT_FALSE(RenderSettings::fog());
    RenderSettings::set_ambientLight(Color(1, 0, 0, 1));
    RenderSettings::set_fog(true);

    Scene* second = SceneManager::CreateScene("Second");
    SceneManager::SetActiveScene(second);
    GameObject* go = GameObject::Create("Env");
    auto* settings = go->AddComponent<RenderSettings>();
    EXPECT_EQ(RenderSettings::ambientLight(), RenderSettings::kDefaultAmbient);
    RenderSettings::set_ambientLight(Color(0, 1, 0, 1));
    // The static setter wrote into the component of the active scene, not into a separate copy.
    EXPECT_EQ(settings->ambient(), Color(0, 1, 0, 1));
    EXPECT_FALSE(RenderSettings::fog());

    // The first scene must still have its red ambient and its fog, untouched by the writes made
    // while the second was active.
    SceneManager::SetActiveScene(first);
    EXPECT_EQ(RenderSettings::ambientLight(), Color(1, 0, 0, 1));
    EXPECT_TRUE(RenderSettings::fog());
}

TEST_F(Globals, QualityLevelsComeFromTheBuiltinAssetAndGiveThePipelineItsAsset) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Default"}));
    // Without a pipeline named by the quality level, the default asset is in use.
    EXPECT_EQ(RenderPipeline::asset(), RenderPipeline::defaultAsset());

    m_Player.WriteBuiltin("Pipelines/High.json", R"({"$type": "engine.render.RenderPipelineAsset", "m_RenderScale": 2})");
    m_Player.WriteBuiltin("QualitySettings.json", R"({"$type": "engine.render.QualitySettingsAsset", "m_CurrentQuality": 1,
        "m_Levels": [{"name": "Low"}, {"name": "High", "renderPipeline": "Pipelines/High"}]})");
    // The types are registered before the reset, so that the $type names in the files just written
    // can be resolved when the levels are loaded anew.
    RegisterRenderTypes();
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    ASSERT_NE(QualitySettings::GetRenderPipelineAssetAt(1), nullptr);
    EXPECT_EQ(RenderPipeline::asset()->renderScale(), 2);
    // Level 0, "Low", names no pipeline, so selecting it brings back the default asset.
    EXPECT_TRUE(QualitySettings::SetQualityLevel(0));
    EXPECT_EQ(RenderPipeline::asset(), RenderPipeline::defaultAsset());
    // With two levels the valid indexes are 0 and 1. An index outside them is refused and, as the
    // last check shows, leaves the current level alone.
    EXPECT_FALSE(QualitySettings::SetQualityLevel(2));
    EXPECT_FALSE(QualitySettings::SetRenderPipelineAssetAt(-1, nullptr));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(Globals, TheRecordLineCarriesTimeScaleGlobalsKeywordsAmbientFogAndLights) {
    Time::set_timeScale(0.5f);
    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->set_color(Color(1, 0.5f, 0, 1));
    light->set_intensity(0.3f);
    sun->transform()->set_eulerAngles({50, 330, 0});
    Shader::SetGlobalFloat("_DayNightTime", 0.1f);
    Shader::EnableKeyword("_WATER_WAVES");
    auto buffer = ComputeBuffer::Create(3, 16);
    Shader::SetGlobalBuffer("_WaveDataBuffer", buffer);

    // Taken without a step, so the line holds the writes of the frame still running, in the order
    // they were made: float, keyword, buffer.
    const nlohmann::json line = RenderRecord::FrameLine();
    // Reset before the checks, because a failing ASSERT leaves the test at once and would
    // otherwise carry the scale of 0.5 into later tests.
    Time::set_timeScale(1);
    EXPECT_EQ(line["timeScale"], 0.5);
    // 0.1f widened to double is 0.10000000149, which does not equal 0.1. The record therefore has
    // to write floats in their short decimal form; the light's 0.3 depends on the same rule.
    EXPECT_EQ(line["globals"][0], (nlohmann::json{{"kind", "Float"}, {"name", "_DayNightTime"}, {"value", 0.1}}));
    EXPECT_EQ(line["globals"][1]["kind"], "Keyword");
    // A buffer is recorded by its shape, not by its contents.
    EXPECT_EQ(line["globals"][2]["value"], (nlohmann::json{{"count", 3}, {"stride", 16}}));
    EXPECT_EQ(line["keywords"], nlohmann::json::parse(R"([{"name": "_WATER_WAVES", "on": true}])"));
    EXPECT_EQ(line["ambient"], nlohmann::json::parse("[0.2, 0.2, 0.2, 1]"));
    EXPECT_EQ(line["fog"], false);
    ASSERT_EQ(line["lights"].size(), 1u);
    EXPECT_EQ(line["lights"][0]["name"], "Sun");
    EXPECT_EQ(line["lights"][0]["intensity"], 0.3);
    EXPECT_EQ(line["lights"][0]["color"], nlohmann::json::parse("[1, 0.5, 0, 1]"));
    EXPECT_NEAR(line["lights"][0]["euler"][0].get<double>(), 50, 1e-3);
}

}  // namespace
}  // namespace render_test
