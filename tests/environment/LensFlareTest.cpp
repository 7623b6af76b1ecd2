// The lens flare's pass on the main camera: angles, the horizon, the threshold and the quads.
#include "EnvironmentTestSupport.h"
#include "engine/render/RenderFeatures.h"
#include "environment/effects/LensFlare.h"

namespace environment_test {
namespace {

using CV::LensFlare;
using nlohmann::json;

// Places a camera and a sun, steps a frame and reads the passes queued on the camera as JSON. The
// renderer's state is static, so it is reset on both sides of a test; otherwise passes from one
// test could show up in the next.
class LensFlareTest : public EnvFixture {
protected:
    LensFlareTest() { ScriptableRenderer::Reset(); }
    ~LensFlareTest() override { ScriptableRenderer::Reset(); }

    Camera* MakeCamera(const std::string& name, const std::string& tag, const Vector3& euler = {}) {
        GameObject* go = Make(name);
        go->set_tag(tag);
        go->transform()->set_rotation(Quaternion::Euler(euler));
        return go->AddComponent<Camera>();
    }
    // A sun seen at yaw degrees right of +z and pitch degrees up.
    LensFlare* MakeSun(float yaw, float pitch, float intensity = 3) {
        GameObject* go = Make("Sun");
        go->SetActive(false);
        auto* light = go->AddComponent<Light>();
        light->set_intensity(intensity);
        // The transform points the way the light travels, so a sun seen ahead must face back,
        // hence the 180. With yaw 0 the light runs along -z, toward a camera that looks along +z.
        // A positive pitch tilts it downward, as from a raised sun.
        go->transform()->set_rotation(Quaternion::Euler({pitch, 180 + yaw, 0}));
        auto* flare = go->AddComponent<LensFlare>();
        flare->m_Material = ObjRef<Material>(Own(Object::Create<Material>(std::string("Unlit/Texture"))));
        // Two default entries, so a visible flare draws exactly two quads.
        flare->m_Flares = {{}, {}};
        go->SetActive(true);
        return flare;
    }
    // Collects the mesh draws from all passes on the camera. Compare with Queued: a pass can be
    // queued and still draw nothing.
    static std::vector<json> Draws(const Camera* c) {
        std::vector<json> out;
        for (const json& p : ScriptableRenderer::PassesJson(*c))
            for (const json& cmd : p["commands"])
                if (cmd["op"] == "DrawMesh") out.push_back(cmd);
        return out;
    }
    static bool Queued(const Camera* c) {
        for (const json& p : ScriptableRenderer::PassesJson(*c))
            if (p["name"] == "LensFlare") return true;
        return false;
    }
};

// Yaws of 29 and 31 sit on either side of the angle limit. Past it the pass is still queued but
// stays empty, while too low an intensity keeps it from being queued at all. In the third case the
// sun is about 27 degrees off the view axis, within the limit, so only the upward look hides the
// quads.
TEST_F(LensFlareTest, ShowsOnlyWhenLookingTowardTheSunAndNotUp) {
    struct Case {
        float yaw, pitch;
        Vector3 camera;
        float intensity;
        bool queued;
        std::size_t quads;
    } cases[] = {
        {29, 0, {}, 3, true, 2},
        {31, 0, {}, 3, true, 0},
        {25, 0, {-10, 0, 0}, 3, true, 0},  // looking above the horizon
        {29, 0, {}, 1.5f, false, 0},       // below the day-night threshold
    };
    for (const Case& c : cases) {
        Camera* cam = MakeCamera("Main", "MainCamera", c.camera);
        LensFlare* flare = MakeSun(c.yaw, c.pitch, c.intensity);
        Step();
        EXPECT_EQ(Queued(cam), c.queued) << c.yaw;
        EXPECT_EQ(Draws(cam).size(), c.quads) << c.yaw;
        // Both go before the next case, so that it has a single main camera and a single sun.
        Object::DestroyImmediate(cam->gameObject());
        Object::DestroyImmediate(flare->gameObject());
    }
}

TEST_F(LensFlareTest, QuadsFollowTheSunRayWithOffsetsAndWhiteForNoTexture) {
    Camera* cam = MakeCamera("Main", "MainCamera");
    Camera* other = MakeCamera("Other", "Untagged");
    LensFlare* flare = MakeSun(29, 0);
    flare->m_Flares = {{{}, 1, 0}, {{}, 2, 0.5f}, {{}, 1, 0}};
    Step();
    EXPECT_FALSE(Queued(other));
    std::vector<json> draws = Draws(cam);
    ASSERT_EQ(draws.size(), 3u);
    Vector3 point;
    ASSERT_TRUE(flare->TryFindPoint(*cam, point));
    const Vector3 lf = flare->transform()->forward();
    // Each distance is the entry's place in the list plus its own offset: 0 + 0, 1 + 0.5, 2 + 0.
    const float expected[] = {0, 1.5f, 2};
    for (std::size_t i = 0; i < 3; ++i) {
        Vector3 p(draws[i]["position"][0].get<float>(), draws[i]["position"][1].get<float>(), draws[i]["position"][2].get<float>());
        EXPECT_NEAR((p - point).magnitude(), expected[i], 1e-4f) << i;
        // The distance along the light direction equals the full distance checked above, so the
        // quads lie on the ray with no sideways shift.
        EXPECT_NEAR(Vector3::Dot(p - point, lf), expected[i], 1e-4f) << i;
        EXPECT_EQ(draws[i]["mainTexture"], "White");
        EXPECT_EQ(draws[i]["pass"], -1);
        EXPECT_EQ(draws[i]["mesh"], "LensFlareQuad");
    }
    EXPECT_NEAR(draws[1]["scale"][0].get<float>(), 2, 1e-5f);
}

// The sun is straight ahead, so its ray runs parallel to the view axis and never crosses the edge
// of the view.
TEST_F(LensFlareTest, NoPointWhenTheRayStaysInsideTheView) {
    Camera* cam = MakeCamera("Main", "MainCamera");
    LensFlare* flare = MakeSun(0, 0);
    // Starts away from zero, so the check below proves that a failed search overwrites the output.
    Vector3 point(1, 2, 3);
    EXPECT_FALSE(flare->TryFindPoint(*cam, point));
    EXPECT_EQ(point, Vector3::zero);
    GameObject* bare = Make("Bare");
    auto* lonely = bare->AddComponent<LensFlare>();  // no light: nothing queued, no point
    EXPECT_FALSE(lonely->TryFindPoint(*cam, point));
    // Runs a frame with the lightless flare present, which must pass without a failure.
    Step();
}

}  // namespace
}  // namespace environment_test
