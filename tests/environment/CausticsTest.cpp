// Caustics: which cameras get the pass, its material values and the quad it draws.
#include "EnvironmentTestSupport.h"
#include "engine/core/Scene.h"
#include "environment/water/Ocean.h"
#include "environment/water/rendering/WaterCaustics.h"
#include "support/LogCapture.h"

namespace environment_test {
namespace {

using WaterSystem::Ocean;
using WaterSystem::WaterResources;
using WaterSystem::WaterSettings;
using WaterSystem::Rendering::WaterCaustics;
using WaterSystem::Rendering::WaterCausticsPass;
using nlohmann::json;

// The renderer starts from a reset state with the caustics feature added, and the ocean supplies
// the pass with its material. Tests make an ocean and a camera, step one frame, and read the quads
// recorded for that camera.
class CausticsTest : public EnvFixture {
protected:
    CausticsTest() {
        Shader::Register("Vorel/Caustics");
        resources = Own(Object::Create<WaterResources>());
        resources->defaultCausticsShader = Shader::Find("Vorel/Caustics");
        resources->defaultSurfaceMap = Own(Object::Create<Texture2D>(4, 4));
        settings = Own(Object::Create<WaterSettings>());
        ScriptableRenderer::Reset();
        ScriptableRenderer::AddFeature(std::make_shared<WaterCaustics>());
    }
    ~CausticsTest() override { ScriptableRenderer::Reset(); }

    Ocean* MakeOcean(float y) {
        GameObject* go = Make("Ocean");
        // Inactive until it is set up, because the ocean builds the caustics material when it is
        // enabled and needs the shader and the settings by then.
        go->SetActive(false);
        go->transform()->set_position({0, y, 0});
        auto* ocean = go->AddComponent<Ocean>();
        ocean->set_waterResources(resources);
        ocean->set_settings(settings);
        go->SetActive(true);
        return ocean;
    }

    // The camera is pitched by 90 degrees and looks straight down. Without depth it gets no
    // CameraData at all, so it never asks for a depth texture.
    Camera* MakeCamera(const std::string& name, const Vector3& position, bool depth) {
        GameObject* go = Make(name);
        go->transform()->set_position(position);
        go->transform()->set_eulerAngles({90, 0, 0});
        auto* camera = go->AddComponent<Camera>();
        if (depth) go->AddComponent<CameraData>()->set_requiresDepthTexture(true);
        return camera;
    }

    // The quads the caustics pass recorded for the camera in the last frame.
    static std::vector<json> Quads(const Camera* camera) {
        std::vector<json> out;
        for (const json& p : ScriptableRenderer::PassesJson(*camera))
            if (p["name"] == WaterCausticsPass::k_RenderWaterCausticsTag) {
                EXPECT_EQ(p["event"], RenderPassEvent::AfterRenderingOpaques);
                for (const json& c : p["commands"])
                    if (c["op"] == "DrawMesh" && c["mesh"] == "CausticsQuad") out.push_back(c);
            }
        return out;
    }
    // Goes through the current ocean and its pass, so it may be called only while an ocean exists.
    static Material* CausticsMaterial() { return Ocean::Instance()->causticsPass()->material(); }

    WaterResources* resources = nullptr;
    WaterSettings* settings = nullptr;
};

TEST_F(CausticsTest, OnlyDepthCamerasOfAnEnabledOceanGetThePass) {
    Ocean* ocean = MakeOcean(0);
    Camera* depth = MakeCamera("Depth", {0, 10, 0}, true);
    // The depth camera renders first and the plain one after it, so a pass left over from the
    // first camera would be noticed on the second.
    depth->set_depth(0);
    Camera* plain = MakeCamera("Plain", {0, 10, 0}, false);
    plain->set_depth(1);
    Step();
    EXPECT_EQ(WaterCaustics::PassFor(depth), ocean->causticsPass());
    EXPECT_EQ(WaterCaustics::PassFor(plain), nullptr);
    EXPECT_EQ(Quads(depth).size(), 1u);
    EXPECT_TRUE(Quads(plain).empty());

    ocean->set_enabled(false);
    // The disabled ocean is still the instance. The pass is therefore withheld because the ocean
    // is disabled, not because none was found.
    ASSERT_EQ(Ocean::Instance(), ocean);
    Step();
    EXPECT_EQ(WaterCaustics::PassFor(depth), nullptr);
    EXPECT_TRUE(Quads(depth).empty());
}

TEST_F(CausticsTest, TheQuadFollowsTheCameraUnsnappedAtTheOceanHeight) {
    MakeOcean(3);
    // Below the water: the quad stays at the ocean's height.
    Camera* camera = MakeCamera("Depth", {12.4f, -5, -3.7f}, true);
    Step();
    auto quads = Quads(camera);
    ASSERT_EQ(quads.size(), 1u);
    const json& at = quads[0]["position"];
    EXPECT_FLOAT_EQ(at[0].get<float>(), 12.4f);
    EXPECT_FLOAT_EQ(at[1].get<float>(), 3);
    EXPECT_FLOAT_EQ(at[2].get<float>(), -3.7f);
    EXPECT_FLOAT_EQ(CausticsMaterial()->GetFloat("_WaterLevel"), 3);

    const Mesh* quad = WaterCausticsPass::quad();
    // A flat square of side 1000 around the origin, so the draw's position is the centre of the
    // area it covers.
    const std::vector<Vector3> corners = {{-500, 0, -500}, {500, 0, -500}, {-500, 0, 500}, {500, 0, 500}};
    EXPECT_EQ(quad->vertices(), corners);
    // The two triangles share the edge between corners 1 and 2 and go round in the same direction,
    // so both face the same side.
    EXPECT_EQ(quad->GetTriangles(0), (std::vector<int>{0, 2, 1, 2, 3, 1}));
    // Size 2 gives corners at 1 and -1, and without the flat flag the quad stands in the xy plane
    // instead of lying in xz.
    Mesh* upright = Own(WaterCausticsPass::GenerateCausticsMesh(2, false));
    EXPECT_EQ(upright->vertices(), (std::vector<Vector3>{{-1, -1, 0}, {1, -1, 0}, {-1, 1, 0}, {1, 1, 0}}));
}

TEST_F(CausticsTest, TheLightMatrixIsTheSunsOrAFixedRotation) {
    MakeOcean(0);
    Camera* camera = MakeCamera("Depth", {0, 10, 0}, true);
    Step();
    ASSERT_EQ(Quads(camera).size(), 1u);
    // Kept over both frames: the sun is added later, and its matrix must arrive in this same
    // material.
    Material* material = CausticsMaterial();
    // With no sun set the pass falls back to this rotation. The comparison is exact because both
    // sides build the matrix from the same angles.
    const Matrix4x4 fixed = Matrix4x4::TRS(Vector3::zero, Quaternion::Euler(-45, 45, 0), Vector3::one);
    EXPECT_EQ(material->GetMatrix("_MainLightDir"), fixed);

    GameObject* sunObject = Make("Sun");
    sunObject->transform()->set_eulerAngles({30, 120, 0});
    auto* sun = sunObject->AddComponent<Light>();
    Make("Settings")->AddComponent<RenderSettings>()->set_sun(sun);
    Step();
    EXPECT_EQ(material->GetMatrix("_MainLightDir"), sunObject->transform()->localToWorldMatrix());
}

TEST_F(CausticsTest, TheOceanMakesTheMaterialOnceAndUpdatesItsValues) {
    // Set before the ocean exists, so the first values written to the material already contain it.
    settings->causticsBlend = Vector2(5, 6);
    Ocean* ocean = MakeOcean(0);
    // No frame has been stepped yet: the material is ready as soon as the ocean has been enabled.
    Material* material = ocean->causticsPass()->material();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->shader(), Shader::Find("Vorel/Caustics"));
    EXPECT_EQ(material->GetTexture("_BaseMap"), resources->defaultSurfaceMap.Get());
    EXPECT_TRUE(Near(material->GetVector("_BaseParams"), Vector4(1, 1, 0.1f, 0.2f)));
    EXPECT_TRUE(Near(material->GetVector("_CausticsBlend"), Vector4(5, 6, 0, 0)));
    settings->causticsSize = 4;
    // Setting the time makes the ocean write its settings to the material again, so the size of 4
    // arrives in the x of _BaseParams without a Step. The unchanged pointer shows that the
    // material was updated and not replaced.
    ocean->set_currentTime(0.5f);
    EXPECT_EQ(ocean->causticsPass()->material(), material);
    EXPECT_FLOAT_EQ(material->GetVector("_BaseParams").x, 4);
}

TEST_F(CausticsTest, WithoutAShaderNothingIsDrawn) {
    // Cleared before MakeOcean, since the material is built from this shader when the ocean is
    // enabled.
    resources->defaultCausticsShader = nullptr;
    // Capturing starts before the ocean is made, so a message logged while it is being enabled is
    // caught as well.
    testing_support::LogCapture log;
    MakeOcean(0);
    Camera* camera = MakeCamera("Depth", {0, 10, 0}, true);
    Step();
    EXPECT_TRUE(Quads(camera).empty());
    EXPECT_TRUE(log.Contains("no caustics shader"));
}

}  // namespace
}  // namespace environment_test
