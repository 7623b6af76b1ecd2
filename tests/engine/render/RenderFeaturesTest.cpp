// Features queue passes per camera; the frame line shows them with the volumes and the shader level.
#include "RenderTestSupport.h"
#include "engine/assets/Resources.h"
#include "engine/render/RenderFeatures.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Volume.h"
#include "engine/render/record/RenderRecord.h"

namespace render_test {
namespace {

using nlohmann::json;

// The feature holds its pass in a unique_ptr and lends the renderer a raw pointer each time passes
// are gathered, so the feature has to outlive the use of that pointer.
struct OpaqueFeature : ScriptableRendererFeature {
    std::unique_ptr<DrawObjectsPass> pass;
    // The last argument is a layer mask: 1 << 2 admits layer 2 alone.
    // FrameLineListsPassesVolumesAndLevelOfDetail relies on this by putting one renderer in layer
    // 2 and the other in layer 3.
    void Create() override { pass = std::make_unique<DrawObjectsPass>("Opaques", 300, std::vector<std::string>{}, RenderQueueType::Opaque, 1 << 2); }
    void AddRenderPasses(ScriptableRenderer& r, const CameraRenderData&) override { r.EnqueuePass(pass.get()); }
};

// A feature whose pass is named by its settings.
struct NamedFeature : ScriptableRendererFeature {
    // Execute is empty because the tests look only at whether the pass is queued and under which
    // name.
    struct Pass : ScriptableRenderPass {
        void Execute(RenderContext&, const CameraRenderData&) override {}
    };
    std::unique_ptr<Pass> pass;
    int creates = 0;
    std::string passName = "Unnamed";
    void Deserialize(const nlohmann::json& data) override {
        // The base reads the settings shared by features. This override handles passName alone and
        // leaves its default when the key is absent.
        ScriptableRendererFeature::Deserialize(data);
        if (data.contains("passName")) passName = data["passName"].get<std::string>();
    }
    void Create() override {
        // The count lets a test tell one creation from a fresh creation on every frame.
        ++creates;
        pass = std::make_unique<Pass>();
        // The name is copied when the pass is built, so Deserialize has to run before Create. A
        // later change to passName reaches the pass only through another Create.
        pass->profilingName = passName;
    }
    void AddRenderPasses(ScriptableRenderer& r, const CameraRenderData&) override { r.EnqueuePass(pass.get()); }
};

class FeaturesRecordTest : public RenderFixture {
protected:
    // Added features and shader globals are static state that would leak into the next test. This
    // body runs before the base fixture destroys the owned objects.
    ~FeaturesRecordTest() override {
        ScriptableRenderer::Reset();
        Shader::ResetGlobals();
    }
};

TEST_F(FeaturesRecordTest, ThePipelineAssetsRendererDataRunsItsFeaturesByType) {
    RegisterRenderTypes();
    // The type name must be registered before the asset is loaded, because the JSON refers to the
    // feature by this string.
    ScriptableRendererFeature::RegisterType<NamedFeature>("test.NamedFeature");
    // Four entries go in and two come out. The unregistered type and the bare number 7 are each
    // dropped with a log line, while the inactive feature still counts as loaded.
    m_Player.WriteBuiltin("Rendering/Forward.json", R"({"$type": "engine.render.RendererData", "m_RendererFeatures": [
        {"$type": "test.NamedFeature", "m_Name": "Glow", "passName": "GlowPass"},
        {"$type": "test.NamedFeature", "m_Active": false, "passName": "Off"},
        {"$type": "test.Missing"}, 7]})");
    m_Player.WriteBuiltin("Rendering/Pipeline.json", R"({"$type": "engine.render.RenderPipelineAsset", "m_RendererData": "Rendering/Forward"})");
    auto* pipeline = engine::Resources::Load<RenderPipelineAsset>("Rendering/Pipeline");
    ASSERT_NE(pipeline, nullptr);
    ASSERT_NE(pipeline->rendererData(), nullptr);
    const auto& features = pipeline->rendererData()->rendererFeatures();
    ASSERT_EQ(features.size(), 2u);
    EXPECT_EQ(features[0]->name, "Glow");
    // The second entry has no m_Name, so its name falls back to the registered type name.
    EXPECT_EQ(features[1]->name, "test.NamedFeature");
    EXPECT_EQ(m_Player.log().Count("is not a known renderer feature"), 2u);
    RenderPipeline::set_asset(pipeline);

    Camera* cam = Own(MakeCamera("Main", 0, -1)->gameObject())->GetComponent<Camera>();
    Step(2);
    // The global asset is cleared before the next ASSERT, since a failed ASSERT returns from the
    // test at once. The passes queued in the last frame can still be read.
    RenderPipeline::set_asset(nullptr);
    const json passes = ScriptableRenderer::PassesJson(*cam);
    // One pass after two frames shows that the list is rebuilt for each frame and that the
    // inactive feature adds nothing.
    ASSERT_EQ(passes.size(), 1u) << passes.dump();
    EXPECT_EQ(passes[0]["name"], "GlowPass");
    EXPECT_EQ(static_cast<NamedFeature&>(*features[0]).creates, 1);

    // A pipeline asset whose renderer data is missing still loads. It reports the path in the log
    // and returns null for the data.
    m_Player.WriteBuiltin("Rendering/Broken.json", R"({"$type": "engine.render.RenderPipelineAsset", "m_RendererData": "Rendering/None"})");
    auto* broken = engine::Resources::Load<RenderPipelineAsset>("Rendering/Broken");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->rendererData(), nullptr);
    EXPECT_TRUE(m_Player.log().Contains("renderer data Rendering/None does not load"));
}

TEST_F(FeaturesRecordTest, FrameLineListsPassesVolumesAndLevelOfDetail) {
    Camera* cam = MakeCamera("Main", 0, -1);
    Own(cam->gameObject());
    MeshRenderer* inLayer = MakeRenderer("Inside", {0, 0, 10}, 2);
    MeshRenderer* other = MakeRenderer("Outside", {0, 0, 10}, 3);
    Own(inLayer->gameObject());
    Own(other->gameObject());
    GameObject* fx = Own(GameObject::Create("Fx"));
    auto* volume = fx->AddComponent<Volume>();
    // A weight below the range is clamped, so -2 appears as 0 in the frame line.
    volume->set_weight(-2);
    ScriptableRenderer::AddFeature(std::make_shared<OpaqueFeature>());
    Shader::set_globalMaximumLOD(400);
    Step();
    json line = RenderRecord::FrameLine();
    ASSERT_EQ(line["cameras"].size(), 1u);
    const json& passes = line["cameras"][0]["passes"];
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0]["name"], "Opaques");
    EXPECT_EQ(passes[0]["target"], "CameraTarget");
    // The pass may record other commands around the draw, so the loop looks for the draw by its op
    // instead of by position.
    json drawn;
    for (const json& c : passes[0]["commands"])
        if (c["op"] == "DrawRenderers") drawn = c["renderers"];
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]["path"], "Inside");
    EXPECT_EQ(line["shaderMaximumLOD"], 400);
    ASSERT_EQ(line["volumes"].size(), 1u);
    EXPECT_EQ(line["volumes"][0]["weight"], 0);
}

TEST_F(FeaturesRecordTest, TemporaryTargetsAreAtLeastOnePixel) {
    CommandList cmd;
    RenderTextureDescriptor d;
    // Zero and negative sizes are both raised to 1 when the command is recorded.
    d.width = 0;
    d.height = -3;
    cmd.GetTemporaryRT("_Tiny", d);
    EXPECT_EQ(cmd.commands()[0]["width"], 1);
    EXPECT_EQ(cmd.commands()[0]["height"], 1);
}

}  // namespace
}  // namespace render_test
