// Heat distortion, outlines, the feature registry and the shader level, read from the passes
// each camera recorded.
#include "EnvironmentTestSupport.h"
#include "engine/render/RenderFeatures.h"
#include "engine/render/Renderer.h"
#include "environment/features/RenderFeatures.h"

namespace environment_test {
namespace {

using namespace VorelRP;
using nlohmann::json;

// Features, shader level and shader globals are static and outlive a test, so they are reset
// before and after each one. Tests add features and objects, step a frame and read back the passes
// recorded for a camera.
class FeaturesTest : public EnvFixture {
protected:
    FeaturesTest() {
        // The feature shaders are registered before a test creates a feature, since features find
        // them by name.
        Shader::Register(HotDistort::m_ShaderName);
        Shader::Register(ScreenSpaceOutline::m_ShaderName);
        Shader::Register("Test/HotDistortObject");
        // The pass tag is what marks an object for the distortion mask; a renderer whose shader
        // lacks it stays out.
        Shader::Find("Test/HotDistortObject")->set_passTags({"HotDistort"});
        ShaderLevel::Reset();
        ScriptableRenderer::Reset();
    }
    ~FeaturesTest() override {
        ScriptableRenderer::Reset();
        ShaderLevel::Reset();
        Shader::ResetGlobals();
    }

    // The tag defaults to MainCamera because outlines are recorded for that camera alone.
    Camera* MakeCamera(const std::string& name, const std::string& tag = "MainCamera") {
        GameObject* go = Make(name);
        go->set_tag(tag);
        return go->AddComponent<Camera>();
    }
    // Places an object ten units along z, in front of a camera that stays at the origin and looks
    // forward. The renderer gets a mesh and a material of its own.
    MeshRenderer* MakeRenderer(const std::string& name, const std::string& shader, int layer = 0) {
        GameObject* go = Make(name);
        go->set_layer(layer);
        go->transform()->set_position({0, 0, 10});
        auto* mesh = Own(Object::Create<Mesh>(name));
        std::vector<Vector3> v;
        // The three low bits of i pick the sign on x, y and z, giving the eight corners of a unit
        // cube. For example i = 5 is binary 101 and gives (0.5, -0.5, 0.5).
        for (int i = 0; i < 8; ++i) v.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        mesh->set_vertices(v);
        // Two triangles on the near face are enough, as the tests read recorded commands and not
        // pixels.
        mesh->SetTriangles({0, 1, 2, 2, 1, 3}, 0);
        go->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
        auto* r = go->AddComponent<MeshRenderer>();
        auto* m = Own(Object::Create<Material>(shader));
        m->set_name(name + "Mat");
        r->set_sharedMaterial(m);
        return r;
    }
    static json Passes(const Camera* c) { return ScriptableRenderer::PassesJson(*c); }
    // Returns the nth command with this name, counted from 0, or null if there are too few. The
    // pointer leads into the pass, so the caller must keep the passes in a variable for as long as
    // it is used.
    static const json* Command(const json& pass, const std::string& op, int nth = 0) {
        // The count goes down just on a match, because the right side of the condition is skipped
        // otherwise. With nth = 1 the first match lowers it to 0 and the second is returned.
        for (const json& c : pass["commands"])
            if (c["op"] == op && nth-- == 0) return &c;
        return nullptr;
    }
};

TEST_F(FeaturesTest, HotDistortDrawsMaskThenBlendsCameraColour) {
    Screen::SetResolution(1001, 563);
    Camera* cam = MakeCamera("Main");
    MakeRenderer("Heat", "Test/HotDistortObject");
    // This object has no HotDistort pass, so it must be missing from the renderers drawn into the
    // mask.
    MakeRenderer("Crate", "Standard");
    ScriptableRenderer::AddFeature(std::make_shared<HotDistort>());
    Step();
    json passes = Passes(cam);
    ASSERT_EQ(passes.size(), 3u) << passes.dump();  // draw, blend, clean-up
    EXPECT_EQ(passes[0]["name"], "DrawHotDistortObjects");
    EXPECT_EQ(passes[0]["event"], 501);
    EXPECT_EQ(passes[0]["target"], "_HotDistortRenderTarget");
    const json* rt = Command(passes[0], "GetTemporaryRT");
    ASSERT_TRUE(rt);
    // The mask has a quarter of the screen size, rounded down: 1001 / 4 = 250 and 563 / 4 = 140.
    EXPECT_EQ((*rt)["width"], 250);
    EXPECT_EQ((*rt)["height"], 140);
    EXPECT_EQ((*rt)["format"], "R8");
    EXPECT_EQ((*rt)["filter"], "Bilinear");
    EXPECT_EQ((*rt)["depth"], 0);
    const json* clear = Command(passes[0], "ClearRenderTarget");
    ASSERT_TRUE(clear);
    EXPECT_EQ((*clear)["background"], json({0, 0, 0, 0}));
    const json* draw = Command(passes[0], "DrawRenderers");
    ASSERT_TRUE(draw);
    ASSERT_EQ((*draw)["renderers"].size(), 1u);
    EXPECT_EQ((*draw)["renderers"][0]["path"], "Heat");

    EXPECT_EQ(passes[1]["event"], 549);
    const json* src = Command(passes[1], "GetTemporaryRT");
    ASSERT_TRUE(src);
    EXPECT_EQ((*src)["name"], "_HotDistortColorSource");
    // The colour copy keeps the full width, unlike the mask, and point filtering goes with that
    // one-to-one copy.
    EXPECT_EQ((*src)["width"], 1001);
    EXPECT_EQ((*src)["filter"], "Point");
    const json* copy = Command(passes[1], "Blit");
    // The colour goes out to the temporary texture and comes back through the material, since a
    // pass cannot reliably read the texture it is writing to. That is why the second destination
    // must equal the first source.
    const json* back = Command(passes[1], "Blit", 1);
    ASSERT_TRUE(copy && back);
    EXPECT_EQ((*copy)["dest"], "_HotDistortColorSource");
    EXPECT_EQ((*back)["source"], "_HotDistortColorSource");
    EXPECT_EQ((*back)["dest"], (*copy)["source"]);
    EXPECT_EQ((*copy)["source"], kCameraColorTexture);  // the blend reads the colour, so it is a texture
    EXPECT_EQ((*back)["pass"], 0);
    // The keyword is global, so the last pass switches it off and it does not carry over into
    // later drawing.
    EXPECT_EQ(passes[2]["commands"][0], json({{"op", "DisableKeyword"}, {"keyword", "_BLEND_WITH_DEPTHTEX"}}));
}

TEST_F(FeaturesTest, HotDistortMaskSizesAndToggle) {
    struct Case {
        int w, h, mw, mh;
        bool r8;
        // A 3 by 3 screen would give 3 / 4 = 0, so each side is kept at 1 or more. The last row
        // takes R8 away, and the mask falls back to ARGB32.
        const char* format;
    } cases[] = {{1001, 563, 250, 140, true, "R8"}, {3, 3, 1, 1, true, "R8"}, {1080, 1920, 270, 480, false, "ARGB32"}};
    for (const Case& c : cases) {
        // Features stay registered until a reset, so without this each case would run the ones
        // added before it too.
        ScriptableRenderer::Reset();
        SetRenderTextureFormatSupported(RenderTextureFormat::R8, c.r8);
        Screen::SetResolution(c.w, c.h);
        Camera* cam = MakeCamera("Main");
        ScriptableRenderer::AddFeature(std::make_shared<HotDistort>());
        Step();
        json passes = Passes(cam);
        ASSERT_FALSE(passes.empty()) << c.w;
        const json* rt = Command(passes[0], "GetTemporaryRT");
        ASSERT_TRUE(rt);
        EXPECT_EQ((*rt)["width"], c.mw) << c.w;
        EXPECT_EQ((*rt)["height"], c.mh) << c.h;
        EXPECT_EQ((*rt)["format"], c.format);
        Object::DestroyImmediate(cam->gameObject());
    }
    Camera* cam = MakeCamera("Main");
    // The feature from the last case is still registered, so an empty pass list is the work of the
    // toggle.
    HotDistort::SetToggle(false);
    Step();
    EXPECT_TRUE(Passes(cam).empty());
}

// The settings are written before the feature is added and read back afterwards, so the
// corrections and the material values are results of adding it.
TEST_F(FeaturesTest, OutlineSettingsAreCorrectedAtCreation) {
    auto outline = std::make_shared<ScreenSpaceOutline>();
    outline->settings.InnerWidth = 0.05f;
    outline->settings.OuterWidth = 0.04f;
    outline->settings.NearDistance = 5;
    outline->settings.FarDistance = 3;
    outline->settings.OutlineColor = Color(1, 0, 0, 1);
    ScriptableRenderer::AddFeature(outline);
    // An outer width below the inner one is raised to it, here from 0.04 to 0.05.
    EXPECT_FLOAT_EQ(outline->settings.OuterWidth, 0.05f);
    // The far distance must lie beyond the near one; 3 is not beyond 5, so it becomes 5 + 1 = 6.
    EXPECT_FLOAT_EQ(outline->settings.FarDistance, 6);
    Material* m = outline->m_OutlineMaterial.Get();
    ASSERT_TRUE(m);
    EXPECT_TRUE(Near(m->GetVector("_OutlineParam0"), Vector4(0.05f, 0.05f, 1, 5)));
    EXPECT_TRUE(Near(m->GetVector("_OutlineParam1"), Vector4(0.5f, 0, 0, 0)));
    // Red comes from the setting, but the alpha of 1 given there does not reach the material,
    // which holds 0.5.
    EXPECT_TRUE(Near(m->GetColor("_OutlineColor"), Color(1, 0, 0, 0.5f)));
}

TEST_F(FeaturesTest, OutlineDrawsChosenLayersForTheMainCameraOnly) {
    struct Case {
        // The mask has one bit per layer, so 1 << 3 selects layer 3, where the test object is
        // placed.
        int mask;
        bool outer;
        const char* tag;
        std::vector<std::string> passes;
        std::size_t drawn;
    } cases[] = {
        {0, false, "MainCamera", {"OutlineInner"}, 0},  // the default mask outlines nothing
        {1 << 3, true, "MainCamera", {"OutlineInner", "OutlineOuter"}, 1},
        {1 << 3, true, "Untagged", {}, 0},
    };
    for (const Case& c : cases) {
        ScriptableRenderer::Reset();
        Camera* cam = MakeCamera("Cam", c.tag);
        MeshRenderer* r = MakeRenderer("Hero", "Standard", 3);
        auto outline = std::make_shared<ScreenSpaceOutline>();
        outline->settings.LayerMask = c.mask;
        outline->settings.OuterOutline = c.outer;
        ScriptableRenderer::AddFeature(outline);
        Step();
        json passes = Passes(cam);
        // The sizes must agree before the loop, which uses the same index for both lists. The
        // untagged camera expects none, so its loop does not run.
        ASSERT_EQ(passes.size(), c.passes.size()) << c.tag;
        for (std::size_t i = 0; i < passes.size(); ++i) {
            EXPECT_EQ(passes[i]["name"], c.passes[i]);
            EXPECT_EQ(passes[i]["event"], 400);
            const json* draw = Command(passes[i], "DrawRenderers");
            ASSERT_TRUE(draw);
            // A mask of 0 still records the inner pass, but with an empty list of renderers.
            ASSERT_EQ((*draw)["renderers"].size(), c.drawn);
            if (c.drawn) {
                EXPECT_EQ((*draw)["renderers"][0]["material"], outline->m_OutlineMaterial->name());
                // The inner outline uses pass 0 of the material and the outer one pass 1, the same
                // order as the recorded passes.
                EXPECT_EQ((*draw)["renderers"][0]["pass"], static_cast<int>(i));
            }
        }
        Object::DestroyImmediate(cam->gameObject());
        Object::DestroyImmediate(r->gameObject());
    }
}

// An empty implementation is enough, because the manager's list is checked by address.
struct Behaviour : IRenderFeatureBehaviour {
    void SetActive(bool) override {}
};

// The manager is a single shared object that keeps the pointers it is given, so a local behaviour
// has to be removed before the test ends.
TEST_F(FeaturesTest, FeatureManagerKeepsOneEntryPerBehaviour) {
    Behaviour a, b;
    auto& m = RenderFeatureManager::instance();
    EXPECT_EQ(&m, &RenderFeatureManager::instance());
    m.Add(&a);
    // Adding the same behaviour again changes nothing, and removing one that was not added leaves
    // the list alone.
    m.Add(&a);
    EXPECT_EQ(m.rendererFeatureBehaviours.size(), 1u);
    m.Remove(&b);
    EXPECT_EQ(m.rendererFeatureBehaviours.size(), 1u);
    m.Remove(&a);
    EXPECT_TRUE(m.rendererFeatureBehaviours.empty());
}

TEST_F(FeaturesTest, ShaderLevelSetsMaximumLevelOfDetail) {
    int raised = 0;
    // Counts how often the event is raised, so that a call without effect can be told from a real
    // change.
    ShaderLevel::LevelChanged().Add([&] { ++raised; });
    EXPECT_EQ(ShaderLevel::CurrentLevel(), ShaderLevel::Level::High);
    EXPECT_EQ(Shader::globalMaximumLOD(), 500);
    ShaderLevel::SetLevel(ShaderLevel::Level::Low);
    EXPECT_EQ(Shader::globalMaximumLOD(), 300);
    EXPECT_EQ(raised, 1);
    // The level is already Low, so the event is not raised and the count stays at 1.
    ShaderLevel::SetLevel(ShaderLevel::Level::Low);
    EXPECT_EQ(raised, 1);
    // This value has no level of its own. It still differs from the current one, so the event is
    // raised, but the level of detail stays at 300.
    ShaderLevel::SetLevel(static_cast<ShaderLevel::Level>(5));
    EXPECT_EQ(Shader::globalMaximumLOD(), 300);
    EXPECT_EQ(raised, 2);
    ShaderLevel::SetLevel(ShaderLevel::Level::Medium);
    EXPECT_EQ(Shader::globalMaximumLOD(), 400);
}

}  // namespace
}  // namespace environment_test

#include "engine/lua/Binders.h"
#include "engine/lua/Env.h"

namespace environment_test {
namespace {

// The same calls are made from a script, and the effect is read on the C++ side. The bindings must
// be registered before ApplyAll, which is what puts them into the environment.
TEST_F(FeaturesTest, ScriptsSwitchHotDistortAndSetTheShaderLevel) {
    VorelRP::RegisterRenderFeaturesLua();
    lua::Env env;
    lua::Binders::ApplyAll(env);
    env.DoString(R"(
        VorelRP.HotDistort.SetToggle(false)
        VorelRP.ShaderLevel.SetLevel(1)
        level = VorelRP.ShaderLevel.CurrentLevel
    )",
                 "probe");
    EXPECT_FALSE(HotDistort::m_Enable);
    // The script passes the plain number 1, which arrives as Medium and brings the level of detail
    // to 400.
    EXPECT_EQ(ShaderLevel::CurrentLevel(), ShaderLevel::Level::Medium);
    EXPECT_EQ(Shader::globalMaximumLOD(), 400);
}

}  // namespace
}  // namespace environment_test
