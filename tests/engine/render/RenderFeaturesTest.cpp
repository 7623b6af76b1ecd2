// Features queue passes per camera; the frame line shows them with the volumes and the shader level.
#include "RenderTestSupport.h"
#include "engine/render/RenderFeatures.h"
#include "engine/render/Volume.h"
#include "engine/render/record/RenderRecord.h"

namespace render_test {
namespace {

using nlohmann::json;

struct OpaqueFeature : ScriptableRendererFeature {
    std::unique_ptr<DrawObjectsPass> pass;
    void Create() override { pass = std::make_unique<DrawObjectsPass>("Opaques", 300, std::vector<std::string>{}, RenderQueueType::Opaque, 1 << 2); }
    void AddRenderPasses(ScriptableRenderer& r, const CameraRenderData&) override { r.EnqueuePass(pass.get()); }
};

class FeaturesRecordTest : public RenderFixture {
protected:
    ~FeaturesRecordTest() override {
        ScriptableRenderer::Reset();
        Shader::ResetGlobals();
    }
};

TEST_F(FeaturesRecordTest, FrameLineListsPassesVolumesAndLevelOfDetail) {
    Camera* cam = MakeCamera("Main", 0, -1);
    Own(cam->gameObject());
    MeshRenderer* inLayer = MakeRenderer("Inside", {0, 0, 10}, 2);
    MeshRenderer* other = MakeRenderer("Outside", {0, 0, 10}, 3);
    Own(inLayer->gameObject());
    Own(other->gameObject());
    GameObject* fx = Own(GameObject::Create("Fx"));
    auto* volume = fx->AddComponent<Volume>();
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
    d.width = 0;
    d.height = -3;
    cmd.GetTemporaryRT("_Tiny", d);
    EXPECT_EQ(cmd.commands()[0]["width"], 1);
    EXPECT_EQ(cmd.commands()[0]["height"], 1);
}

}  // namespace
}  // namespace render_test
