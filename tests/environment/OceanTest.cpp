// The ocean's look, waves and per-camera draw, the depth tile and the per-scene ocean settings.
#include <limits>

#include "EnvironmentTestSupport.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/ComputeBuffer.h"
#include "environment/lighting/DayNightSystem.h"
#include "environment/water/DepthGenerator.h"
#include "environment/water/Ocean.h"
#include "environment/water/OceanSceneSettings.h"

namespace environment_test {
namespace {

using WaterSystem::Ocean;
using WaterSystem::Wave;
using WaterSystem::WaterResources;
using WaterSystem::WaterSettings;

// Each test starts from the same assets: a water mesh with two submeshes, its material, and
// default settings. Oceans built by MakeOcean share these pointers, so a test can edit settings or
// resources first and then create an ocean that picks the values up.
class OceanTest : public EnvFixture {
protected:
    OceanTest() {
        resources = Own(Object::Create<WaterResources>());
        auto* mesh = Own(Object::Create<Mesh>("WaterMesh"));
        mesh->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
        // The submesh count is raised before the triangles are set, so submesh 1 exists when its
        // indices arrive. Because each submesh has one triangle and its own draw, a camera that
        // shows the water is expected to hold two entries.
        mesh->set_subMeshCount(2);
        mesh->SetTriangles({0, 2, 1}, 0);
        mesh->SetTriangles({1, 2, 3}, 1);
        resources->defaultWaterMesh = mesh;
        resources->defaultWaterMaterial = Own(Object::Create<Material>(std::string("Vorel/Water")));
        settings = Own(Object::Create<WaterSettings>());
    }

    // The object is inactive while the component is added, so the ocean is enabled by the last
    // SetActive, when layer, height, resources and settings are all in place. Adding it to an
    // active object would enable it before it had any water data.
    Ocean* MakeOcean(const std::string& name = "Ocean", float y = 0) {
        GameObject* go = Make(name);
        go->SetActive(false);
        go->set_layer(4);
        go->transform()->set_position({0, y, 0});
        auto* ocean = go->AddComponent<Ocean>();
        ocean->set_waterResources(resources);
        ocean->set_settings(settings);
        go->SetActive(true);
        return ocean;
    }

    Camera* MakeCamera(const std::string& name, const Vector3& position, const Vector3& euler, CameraType type = CameraType::Game) {
        GameObject* go = Make(name);
        go->transform()->set_position(position);
        go->transform()->set_eulerAngles(euler);
        auto* camera = go->AddComponent<Camera>();
        camera->set_cameraType(type);
        return camera;
    }

    // Keeps the mesh draws and leaves out other kinds of entry. The result points into the
    // camera's own list, so read it before the camera is destroyed or draws again.
    static std::vector<const DrawEntry*> Draws(const Camera* camera) {
        std::vector<const DrawEntry*> out;
        for (const DrawEntry& e : camera->drawList())
            if (e.kind == DrawEntry::Kind::DrawMesh) out.push_back(&e);
        return out;
    }

    WaterResources* resources = nullptr;
    WaterSettings* settings = nullptr;
};

TEST_F(OceanTest, TheMeshIsDrawnUnderEachCameraSnappedToTheGrid) {
    struct Case {
        Vector3 look;
        float x, z;
    };
    // The grid step is 2.5 and the snap goes toward zero: 12.4 / 2.5 = 4.96 gives 4 steps, so 10,
    // and -3.7 / 2.5 = -1.48 gives -1 step, so -2.5. The mirrored case tells this apart from
    // rounding down, which would turn -12.4 into -12.5.
    const Case cases[] = {{{12.4f, 0, -3.7f}, 10, -2.5f}, {{-12.4f, 0, 3.7f}, -10, 2.5f}};
    MakeOcean("Ocean", -1);
    for (const Case& c : cases) {
        // Straight down onto the plane at y = -1.
        Camera* camera = MakeCamera("Cam", c.look + Vector3(0, 20, 0), {90, 0, 0});
        Step();
        const auto draws = Draws(camera);
        ASSERT_EQ(draws.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const DrawEntry& d = *draws[static_cast<std::size_t>(i)];
            // Entries come in submesh order, so the index of the draw is also its submesh.
            EXPECT_EQ(d.subMesh, i);
            EXPECT_TRUE(Near(Vector4(d.matrix.GetPosition().x, d.matrix.GetPosition().y, d.matrix.GetPosition().z, 0),
                             Vector4(c.x, -1, c.z, 0)));
            EXPECT_EQ(d.layer, 4);
            EXPECT_EQ(d.castShadows, ShadowCastingMode::Off);
            EXPECT_TRUE(d.receiveShadows);
            EXPECT_EQ(d.lightProbeUsage, LightProbeUsage::Off);
            EXPECT_EQ(d.material.Get(), resources->defaultWaterMaterial.Get());
        }
        // The camera goes before the next case, so each case steps with its own camera alone.
        Object::DestroyImmediate(camera->gameObject());
    }
    // A camera looking away from the plane draws 10 units in front of itself.
    Camera* up = MakeCamera("Up", {3, 5, 7}, {-90, 0, 0});
    Step();
    ASSERT_EQ(Draws(up).size(), 2u);
    // Ten units up from (3, 5, 7) is (3, 15, 7); x = 3 snaps to 2.5 and z = 7 to 5. Height is kept
    // out of the comparison by a 0 on both sides.
    EXPECT_TRUE(Near(Vector4(Draws(up)[0]->matrix.GetPosition().x, 0, Draws(up)[0]->matrix.GetPosition().z, 0), Vector4(2.5f, 0, 5, 0)));
}

// The keywords are global, so each drawn camera has to write both of them, on or off. If a camera
// wrote just the one it needs, it would inherit the other from the camera drawn before it.
TEST_F(OceanTest, CameraKeywordsFollowTheirTextureRequestsAndPreviewCamerasAreSkipped) {
    MakeOcean();
    Camera* depth = MakeCamera("Depth", {0, 10, 0}, {90, 0, 0});
    // This depth is the camera's place in the drawing order, not its depth texture. The three
    // values 0, 1 and 2 fix the order in which the keyword writes are logged.
    depth->set_depth(0);
    depth->gameObject()->AddComponent<CameraData>()->set_requiresDepthTexture(true);
    // The preview camera sits between the other two in drawing order, so a keyword switched for it
    // would show up in the middle of the expected list.
    Camera* preview = MakeCamera("Preview", {0, 10, 0}, {90, 0, 0}, CameraType::Preview);
    preview->set_depth(1);
    Camera* colour = MakeCamera("Colour", {0, 10, 0}, {90, 0, 0});
    colour->set_depth(2);
    colour->gameObject()->AddComponent<CameraData>()->set_requiresColorTexture(true);
    Step();
    std::vector<std::pair<std::string, bool>> switches;
    for (const GlobalWrite& w : Shader::lastFrameLog())
        if (w.kind == GlobalKind::Keyword && (w.name == "_WATER_DEPTH" || w.name == "_WATER_COLOR")) switches.emplace_back(w.name, std::get<bool>(w.value));
    // The first pair belongs to the depth camera and the second to the colour camera. The whole
    // sequence is compared, so an extra or repeated switch fails as well.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"_WATER_DEPTH", true}, {"_WATER_COLOR", false}, {"_WATER_DEPTH", false}, {"_WATER_COLOR", true}};
    EXPECT_EQ(switches, expected);
    EXPECT_EQ(Draws(depth).size(), 2u);
    EXPECT_TRUE(Draws(preview).empty());
    EXPECT_EQ(Draws(colour).size(), 2u);
}

TEST_F(OceanTest, TheLookIsComputedOncePerChangedValueAtTheOceansTime) {
    settings->shallowColor = WaterSystem::DayNightCurveColor(Color(0, 0, 0, 1), Color(1, 1, 1, 1));
    settings->maxVisibility = WaterSystem::DayNightCurveFloat(2, 4);
    settings->curveReflectionIntensity = AnimationCurve::Constant(0, 1, 1);
    settings->reflectionOffset = WaterSystem::DayNightCurveFloat(0.1f, 0.9f);
    Ocean* ocean = MakeOcean();
    // Stepping here puts a frame between the writes made while the ocean was created and the ones
    // counted below.
    Step();
    ocean->set_currentTime(0.5f);
    // The same time again must not write the look a second time, hence the count of 1.
    ocean->set_currentTime(0.5f);
    EXPECT_EQ(CountWrites("_ShallowColor"), 1);
    EXPECT_EQ(Shader::GetGlobalColor("_ShallowColor"), Color(0.5f, 0.5f, 0.5f, 1));
    // Halfway through the day the value lies midway between the two ends: 2 + (4 - 2) * 0.5 = 3.
    // The shallow colour goes from black to white in the same way.
    EXPECT_EQ(Shader::GetGlobalFloat("_WaterMaxDepth"), 3);
    EXPECT_TRUE(Near(Shader::GetGlobalVector("_ReflectionParams"), Vector4(0.1f, 2, 0.4f, 0.9f)));
    EXPECT_EQ(Shader::GetGlobalVector("_WaveScaleIntensity"), Vector4(1, 1, 0.25f, 0.2f));
    EXPECT_EQ(Shader::GetGlobalVector("_FoamParams"), Vector4(1.5f, 0.6f, 1, 1));
    // A time that is not a number is ignored and the last good one stays, so it cannot spread into
    // the shader values.
    ocean->set_currentTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(ocean->currentTime(), 0.5f);
    // Assigning the settings the ocean already has is no change, so the count stays at 1.
    ocean->set_settings(settings);
    EXPECT_EQ(CountWrites("_ShallowColor"), 1);
}

TEST_F(OceanTest, GeneratedWavesDependOnlyOnTheSeedAndLeaveTheGeneratorWhereItWas) {
    Random::InitState(77);
    RandomGenerator copy;
    // The copy takes over the global generator's state and draws the next value from it, which
    // tells what the global generator must return if making an ocean leaves it alone.
    copy.set_state(Random::state());
    const float expectedNext = copy.value();
    Ocean* ocean = MakeOcean();
    // Reading the value moves the global generator on. The waves built again below must still
    // match the first set, which shows that they do not come from this state.
    EXPECT_EQ(Random::value(), expectedNext);
    // This is a copy, because changing the power replaces the ocean's own list.
    const std::vector<Wave> first = ocean->waves();
    ASSERT_EQ(first.size(), 6u);
    ocean->set_wavePower(2);
    ASSERT_EQ(ocean->waves().size(), 6u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_FLOAT_EQ(ocean->waves()[i].amplitude, first[i].amplitude * 2);  // the power scales amplitudes only
        EXPECT_FLOAT_EQ(ocean->waves()[i].length, first[i].length);
    }
    EXPECT_EQ(Shader::GetGlobalInt("_WaveCount"), 6);
    const auto array = Shader::GetGlobalVectorArray("_WaveData");
    // The array has room for ten waves whatever the count. Six waves fill entries 0 to 5, packed
    // as amplitude, direction, length and steepness, and the rest are zero.
    ASSERT_EQ(array.size(), 10u);
    EXPECT_EQ(array[5], Vector4(ocean->waves()[5].amplitude, ocean->waves()[5].direction, ocean->waves()[5].length, ocean->waves()[5].steepness));
    EXPECT_EQ(array[6], Vector4(0, 0, 0, 0));
}

// Each case makes a fresh ocean from the edited settings and compares how many waves survive, the
// keyword, and the warning. An empty warning text means that the log is not checked.
TEST_F(OceanTest, WaveCountsAndCustomListsStayWithinTheShadersTen) {
    struct Case {
        bool custom;
        int count;
        std::vector<Wave> waves;
        std::size_t kept;
        std::string warning;
    };
    std::vector<Wave> twelve(12, Wave(1, 0, 2, 0.5f));
    // The first wave has a zero third value and the second an infinite second value, so both are
    // dropped and the last one is kept.
    std::vector<Wave> bad = {Wave(1, 0, 0, 0), Wave(1, std::numeric_limits<float>::infinity(), 2, 0), Wave(1, 0, 2, 0)};
    const Case cases[] = {
        {false, 14, {}, 10, "14 generated waves"},
        {false, -2, {}, 0, ""},
        {true, 6, {}, 0, ""},
        {true, 6, twelve, 10, "12 custom waves"},
        {true, 6, bad, 1, "custom wave 1 "},
    };
    for (const Case& c : cases) {
        // A warning left by an earlier case could otherwise satisfy the check of this one.
        m_Player.log().Clear();
        settings->customWaves = c.custom;
        settings->basicWaves.count = c.count;
        settings->waves = c.waves;
        Ocean* ocean = MakeOcean();
        EXPECT_EQ(ocean->waves().size(), c.kept) << c.count;
        EXPECT_EQ(Shader::IsKeywordEnabled("_WATER_WAVES"), c.kept > 0);
        // With no waves the count is not published, so the global may still hold the value of the
        // case before.
        if (c.kept > 0) {
            EXPECT_EQ(Shader::GetGlobalInt("_WaveCount"), static_cast<int>(c.kept));
        }
        if (!c.warning.empty()) {
            EXPECT_TRUE(m_Player.log().Contains(c.warning)) << c.warning;
        }
        // One ocean may exist at a time, so the next case needs this one gone or its own would
        // disable itself.
        Object::DestroyImmediate(ocean->gameObject());
    }
    // An empty custom list sets no wave data at all.
    Shader::ResetGlobals();
    // Custom waves are still switched on from the last case. The globals were reset just before,
    // so a value found below could come from this ocean alone.
    settings->waves.clear();
    MakeOcean();
    EXPECT_FALSE(Shader::HasGlobal("_WaveCount"));
    EXPECT_FALSE(Shader::HasGlobal("_WaveData"));
}

TEST_F(OceanTest, ComputeCapableDevicesGetTheSameWavesAsAStructuredBuffer) {
    struct Case {
        bool compute;
        RuntimePlatform platform;
        bool buffer;
    };
    // Compute support alone is not enough: Android and WebGL must go without the buffer even when
    // the device reports support.
    const Case cases[] = {{true, RuntimePlatform::LinuxPlayer, true},
                          {true, RuntimePlatform::Android, false},
                          {true, RuntimePlatform::WebGLPlayer, false},
                          {false, RuntimePlatform::LinuxPlayer, false}};
    for (const Case& c : cases) {
        device::SystemInfo info = device::SystemInfo::Get();
        info.supportsComputeShaders = c.compute;
        device::SystemInfo::Set(info);
        Application::set_platform(c.platform);
        Ocean* ocean = MakeOcean();
        EXPECT_EQ(ocean->usesComputeBuffer(), c.buffer);
        EXPECT_EQ(Shader::IsKeywordEnabled("USE_STRUCTURED_BUFFER"), c.buffer);
        if (c.buffer) {
            auto buffer = Shader::GetGlobalBuffer("_WaveDataBuffer");
            ASSERT_NE(buffer, nullptr);
            const auto data = buffer->GetData<Wave>();
            ASSERT_EQ(data.size(), ocean->waves().size());
            for (std::size_t i = 0; i < data.size(); ++i) EXPECT_EQ(data[i].amplitude, ocean->waves()[i].amplitude);
            // Disabling the ocean releases the buffer, so the handle fetched above is still here
            // but no longer valid.
            ocean->set_enabled(false);
            EXPECT_FALSE(buffer->IsValid());
        }
        Object::DestroyImmediate(ocean->gameObject());
    }
}

// The first ocean holds the instance until it is destroyed, not just while it is enabled.
TEST_F(OceanTest, ASecondOceanDisablesItselfAndADisabledOceanStaysTheInstance) {
    Ocean* first = MakeOcean("First");
    Ocean* second = MakeOcean("Second");
    EXPECT_FALSE(second->enabled());
    EXPECT_TRUE(m_Player.log().Contains(LogType::Error, "Multiple ocean components is not allowed to exist in the same time."));
    first->set_enabled(false);
    EXPECT_EQ(Ocean::Instance(), first);
    Step();
    // The shared day time reaches the ocean although it is disabled, and its look is written once
    // for the new value.
    VorelRP::DayNightSystem::set_CurrentTime(0.7f);
    EXPECT_EQ(first->currentTime(), 0.7f);
    EXPECT_EQ(CountWrites("_ShallowColor"), 1);
    Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Ocean::Instance(), nullptr);
}

TEST_F(OceanTest, ResourcesWithoutAMeshOrMaterialDrawNothingAndSaySoOnce) {
    resources->defaultWaterMaterial = ObjRef<Material>();
    MakeOcean();
    Camera* camera = MakeCamera("Cam", {0, 10, 0}, {90, 0, 0});
    // Three frames pass but one message is expected, so the problem is not reported again on each
    // draw.
    Step(3);
    EXPECT_TRUE(Draws(camera).empty());
    EXPECT_EQ(m_Player.log().Count("draws nothing"), 1u);
}

TEST_F(OceanTest, TheDepthTilePublishesItsAreaAndWarnsWithoutATile) {
    GameObject* go = Make("Depth");
    go->SetActive(false);
    go->transform()->set_position({100, 0, 50});
    go->AddComponent<WaterSystem::DepthGenerator>();
    go->SetActive(true);
    EXPECT_TRUE(m_Player.log().Contains(LogType::Warning, "WaterSystem.DepthGenerator on gameobject Depth is missing tile texture"));
    // The area is centred on the object: x starts at 100 - 250 / 2 = -25 and z at 50 - 250 / 2 =
    // -75, followed by the size on both axes.
    EXPECT_EQ(Shader::GetGlobalVector("_WaterDepthParams"), Vector4(-25, -75, 250, 250));
    EXPECT_TRUE(Shader::HasGlobal("_WaterDepthTile"));
}

TEST_F(OceanTest, SceneSettingsActOnlyWhenTheirSceneBecomesActive) {
    Ocean* ocean = MakeOcean();
    // The ocean starts off, so that being switched on by the scene settings can be seen.
    ocean->set_enabled(false);
    Scene* start = SceneManager::GetActiveScene();
    Scene* other = SceneManager::CreateScene("Harbour");
    // The new scene must be active before the settings object is made, since that is what puts the
    // object in it.
    SceneManager::SetActiveScene(other);
    GameObject* go = Make("SceneSettings");  // made in the active scene
    go->SetActive(false);
    auto* sceneSettings = go->AddComponent<WaterSystem::OceanSceneSettings>();
    auto* harbour = Own(Object::Create<WaterSettings>());
    sceneSettings->set_WaterSettings(harbour);
    go->SetActive(true);
    // By now the settings object has been enabled in a scene that was already active, and the
    // start scene has taken over again. Neither may have left the ocean on.
    SceneManager::SetActiveScene(start);
    EXPECT_FALSE(ocean->enabled());
    // Coming back to the scene is the event that counts: it enables the ocean and hands it the
    // scene's settings.
    SceneManager::SetActiveScene(other);
    EXPECT_TRUE(ocean->enabled());
    EXPECT_EQ(ocean->settings(), harbour);
}

}  // namespace
}  // namespace environment_test
