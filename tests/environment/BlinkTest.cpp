// The blink pass: its parameters, the three full-screen draws, and nothing on the back buffer.
#include "EnvironmentTestSupport.h"
#include "engine/render/RenderFeatures.h"
#include "environment/effects/Blink.h"

namespace environment_test {
namespace {

using VorelRP::Blink;
using nlohmann::json;

// Each test starts and ends with a reset renderer, so passes queued by one test do not show up in
// the next. Pass and Ops are the way to check the result: they read the commands the renderer
// recorded for a camera in the last frame, so a Step has to run before they are called.
class BlinkTest : public EnvFixture {
protected:
    BlinkTest() {
        ScriptableRenderer::Reset();
        Shader::Register(Blink::kBlinkShader);
        Shader::Register(Blink::kBlurShader);
    }
    ~BlinkTest() override { ScriptableRenderer::Reset(); }
    // Gives a null json when the camera recorded no such pass. Tests rely on this to tell a pass
    // that never ran from one that ran without drawing.
    static json Pass(const Camera* c) {
        for (const json& p : ScriptableRenderer::PassesJson(*c))
            if (p["name"] == "Blink") return p;
        return nullptr;
    }
    // Keeps the recorded order, so an index into the result is also the position in the frame. The
    // pass must not be null, because its commands are looked up by key.
    static std::vector<json> Ops(const json& pass, const std::string& op) {
        std::vector<json> out;
        for (const json& c : pass["commands"])
            if (c["op"] == op) out.push_back(c);
        return out;
    }
};

TEST_F(BlinkTest, ParamsAndThreeDrawsThroughTheIntermediateTexture) {
    GameObject* go = Make("Cam");
    auto* cam = go->AddComponent<Camera>();
    go->AddComponent<CameraData>()->set_renderPostProcessing(true);
    auto* blink = Add<Blink>("Blink");
    blink->color = Color(1, 0, 0, 0.3f);
    blink->smoothness = 0.4f;
    blink->blur = 2;
    Step();
    ASSERT_TRUE(blink->material());
    // The last component carries the blur of 2, not the colour's alpha of 0.3.
    EXPECT_TRUE(Near(blink->material()->GetVector("_Blink_Params1"), Vector4(1, 0, 0, 2)));
    EXPECT_TRUE(Near(blink->material()->GetVector("_Blink_Params2"), Vector4(0.5f, 0.5f, 1, 1)));
    json pass = Pass(cam);
    ASSERT_FALSE(pass.is_null());
    EXPECT_EQ(pass["event"], 550);
    auto draws = Ops(pass, "DrawMesh");
    auto targets = Ops(pass, "SetRenderTarget");
    ASSERT_EQ(draws.size(), 3u);
    ASSERT_EQ(targets.size(), 4u);  // the pass's own binding, then one per draw
    // Index 0 is the pass's own binding, so draw i goes with target i + 1. The chain ends on the
    // camera colour, which makes the first two textures intermediate only.
    EXPECT_EQ(targets[1]["target"], "_BlinkTexture");
    EXPECT_EQ(targets[2]["target"], "_BlurTexture");
    EXPECT_EQ(targets[3]["target"], kCameraColorTexture);
    // A full-screen draw overwrites every pixel, so the old contents of the target need not be
    // loaded.
    EXPECT_EQ(targets[1]["load"], "DontCare");
    auto offsets = Ops(pass, "SetGlobalVector");
    ASSERT_EQ(offsets.size(), 2u);
    // The blur of 2 is split into one step along x and one along y, set in that order.
    EXPECT_EQ(offsets[0]["value"], json({2.0, 0.0, 0.0, 0.0}));
    EXPECT_EQ(offsets[1]["value"], json({0.0, 2.0, 0.0, 0.0}));
    // One for each intermediate target; the third draw writes to the camera's own texture and
    // needs none.
    EXPECT_EQ(Ops(pass, "GetTemporaryRT").size(), 2u);
}

// This camera gets no CameraData, so post-processing is never switched on for it, unlike in the
// test above.
TEST_F(BlinkTest, BackBufferCameraQueuesThePassButDrawsNothing) {
    auto* cam = Add<Camera>("Cam");
    Add<Blink>("Blink");
    Step();
    json pass = Pass(cam);
    // A null pass would also have no draws, so it is ruled out first: the pass must have been
    // queued and then drawn nothing.
    ASSERT_FALSE(pass.is_null());
    EXPECT_TRUE(Ops(pass, "DrawMesh").empty());
}

// A handler running after the blink's own destroys it between queueing and rendering: the
// queued pass is dropped instead of read after the component (and its materials) are gone.
TEST_F(BlinkTest, OwnerDestroyedAfterQueueingDropsThePass) {
    GameObject* go = Make("Cam");
    auto* cam = go->AddComponent<Camera>();
    go->AddComponent<CameraData>()->set_renderPostProcessing(true);
    auto* blink = Add<Blink>("Blink");
    // The reference turns null once the object is destroyed, so both the handler and the checks
    // after the frame can ask for it without holding a dangling pointer.
    engine::ObjRef<GameObject> owner(blink->gameObject());
    bool queued = false;
    using Handler = engine::Delegate<void(engine::render::ScriptableRenderContext&, Camera*)>;
    // Added after the blink component, hence called after the component's own handler for the same
    // camera.
    Handler destroyer([&](engine::render::ScriptableRenderContext&, Camera*) {
        // Once the object is gone a further call does nothing, which also keeps the value of
        // queued from the first call.
        if (GameObject* o = owner.Get()) {
            // Has to be read before the destroy, since the component cannot be asked afterwards.
            // It proves that there was a pass to drop.
            queued = o->GetComponent<Blink>()->pass() != nullptr;
            Object::DestroyImmediate(o);
        }
    });
    RenderPipeline::beginCameraRendering().Add(destroyer);
    Step();
    // The handler captures locals by reference, so it must not stay registered after this test
    // returns.
    RenderPipeline::beginCameraRendering().Remove(destroyer);
    EXPECT_TRUE(queued);
    EXPECT_FALSE(owner.Get());
    // Null means that the pass did not run at all. The test with DestroyingPass expects the other
    // outcome, a pass that runs but draws nothing.
    EXPECT_TRUE(Pass(cam).is_null());
}

// A pass that runs earlier for the same camera destroys the blink: the blink's pass, already
// taken for this camera, finds its materials gone and draws nothing.
class DestroyingPass : public engine::render::ScriptableRenderPass {
public:
    // BeforeRendering sorts this pass ahead of the blink's, which runs at event 550, so the victim
    // is gone by the time the blink's turn comes.
    explicit DestroyingPass(GameObject* victim) : m_Victim(victim) {
        renderPassEvent = engine::render::RenderPassEvent::BeforeRendering;
        profilingName = "Destroyer";
    }
    void Execute(RenderContext&, const CameraRenderData&) override { Object::DestroyImmediate(m_Victim.Get()); }
    engine::ObjRef<GameObject> m_Victim;
};

TEST_F(BlinkTest, AnOwnerDestroyedByAnEarlierPassLeavesItsQueuedPassHarmless) {
    GameObject* go = Make("Cam");
    auto* cam = go->AddComponent<Camera>();
    go->AddComponent<CameraData>()->set_renderPostProcessing(true);
    auto* blink = Add<Blink>("Blink");
    // Shared ownership keeps the pass alive after the frame, so its m_Victim can still be checked
    // below.
    auto destroyer = std::make_shared<DestroyingPass>(blink->gameObject());
    using Handler = engine::Delegate<void(engine::render::ScriptableRenderContext&, Camera*)>;
    // Queues for whichever camera is being rendered, so the destroyer and the blink's pass land in
    // the same camera's list.
    Handler queue([&](engine::render::ScriptableRenderContext&, Camera* c) { ScriptableRenderer::EnqueueForCamera(*c, destroyer); });
    RenderPipeline::beginCameraRendering().Add(queue);
    Step();
    RenderPipeline::beginCameraRendering().Remove(queue);
    EXPECT_FALSE(destroyer->m_Victim.Get());
    const json pass = Pass(cam);
    ASSERT_FALSE(pass.is_null());  // it ran, without its materials
    EXPECT_TRUE(Ops(pass, "DrawMesh").empty());
}

}  // namespace
}  // namespace environment_test

namespace environment_test {
namespace {

using engine::anim::Playable;
using engine::anim::PlayableGraph;
using engine::anim::PlayableOutput;

// The mixer blends its inputs by weight and gives what is missing up to 1 to the values the
// component had itself, so a partly weighted clip does not pull a setting towards zero.
TEST_F(BlinkTest, MixerFillsTheRemainderWithTheComponentsOwnValues) {
    auto* blink = Add<Blink>("Blink");
    PlayableGraph graph = PlayableGraph::Create("cut");
    // In manual mode time moves only through the Evaluate calls below, which makes each blend
    // result exact.
    graph.SetTimeUpdateMode(engine::anim::DirectorUpdateMode::Manual);
    Playable mixer = VorelRP::BlinkTrack().CreateTrackMixer(graph, nullptr, 1);
    VorelRP::BlinkClip clip;
    EXPECT_EQ(clip.templateBehaviour.color, Color(0, 0, 0, 1));
    clip.templateBehaviour.horizontalScale = 0;
    mixer.ConnectInput(0, clip.CreatePlayable(graph), 0.25f);
    PlayableOutput::Create(graph, "Blink", blink).SetSourcePlayable(mixer);
    graph.Play();
    graph.Evaluate(0.05f);
    // The clip gives 0 at weight 0.25 and the component's own 1 fills the other 0.75: 0 * 0.25 + 1
    // * 0.75 = 0.75.
    EXPECT_NEAR(blink->horizontalScale, 0.75f, 1e-6f);
    blink->smoothness = 0.6f;  // changed by a script while the track plays
    // With no weight left on the clip the remainder is the whole 1, so the component gets its own
    // values back. The scale returns to 1, and smoothness must keep the 0.6 set meanwhile instead
    // of an older stored value.
    mixer.SetInputWeight(0, 0);
    graph.Evaluate(0.05f);
    EXPECT_NEAR(blink->horizontalScale, 1, 1e-6f);
    EXPECT_NEAR(blink->smoothness, 0.6f, 1e-6f);
    graph.Destroy();
}

}  // namespace
}  // namespace environment_test
