/*
 * Checks when SpriteAdvancedRenderer rebuilds its geometry, when it merely recolours it, and how
 * CameraRenderTracker follows the enabled renderers. Setters just raise dirty flags; the work
 * happens in Step, where the first camera to render triggers it and the draw lists are filled. A
 * CountingModifier on the renderer's object counts the mesh and colour passes. The tracker's state
 * is static, so its counts take in the renderers of the whole scene and not just the one under
 * test.
 */
#include "WorldRenderSupport.h"
#include "engine/render/SortingLayer.h"
#include "render/SpriteAdvancedRenderer.h"

namespace world_render_test {
namespace {

// Counts the calls it gets and which camera was rendering at the time.
class CountingModifier : public Behaviour, public CV::IMeshModifier {
public:
    // Adds one entry per geometry pass, so the size of cameras equals meshCalls and the entry
    // names the camera that triggered the pass.
    void ModifyMesh(CV::VertexHelper&) override {
        ++meshCalls;
        cameras.push_back(RenderPipeline::currentCamera());
    }
    void ModifyColor(CV::VertexHelper&) override { ++colorCalls; }
    int meshCalls = 0, colorCalls = 0;
    std::vector<Camera*> cameras;
};

class AdvancedRendererTest : public WorldFixture {
protected:
    // r has to be declared before counter, whose initialiser already uses it; members are
    // initialised in the order of declaration.
    CV::SpriteAdvancedRenderer* r = MakeRenderer<CV::SpriteAdvancedRenderer>();
    CountingModifier* counter = r->gameObject()->AddComponent<CountingModifier>();
    AdvancedRendererTest() {
        r->set_sprite(MakeSprite(100, 100));
        r->set_size({100, 100});
        // This frame does the first build. The counters are cleared afterwards, so tests count
        // just the work they cause themselves.
        Step();
        counter->meshCalls = counter->colorCalls = 0;
        counter->cameras.clear();
    }
};

TEST_F(AdvancedRendererTest, ColourThenFlipIsOneGeometryBuild) {
    ASSERT_EQ(ShownVertexCount(r), 4);
    // Both a colour and a vertex flag are now raised. The geometry build writes the new colour
    // along with the positions, so no separate colour pass follows, and the quad keeps its 4
    // shared vertices.
    r->set_color({1, 0, 0, 1});
    r->set_flipX(true);
    Step();
    EXPECT_EQ(counter->meshCalls, 1);
    EXPECT_EQ(counter->colorCalls, 0);
    EXPECT_EQ(ShownVertexCount(r), 4);
    EXPECT_EQ(ShownMesh(r)->colors32().front(), Color32(255, 0, 0, 255));
}

TEST_F(AdvancedRendererTest, ColourOnlyRecoloursUnsharedTriangles) {
    // With nothing but the colour changed, the existing mesh is recoloured. Its two triangles no
    // longer share corners, hence 2 * 3 = 6 vertices instead of 4. Alpha 0.5 becomes 127.5 on the
    // byte scale and rounds to 128.
    r->set_color({0, 1, 0, 0.5f});
    Step();
    EXPECT_EQ(counter->meshCalls, 0);
    EXPECT_EQ(counter->colorCalls, 1);
    // Three vertices per triangle now, every one recoloured, positions kept.
    ASSERT_EQ(ShownVertexCount(r), 6);
    for (const Color32& c : ShownMesh(r)->colors32()) EXPECT_EQ(c, Color32(0, 255, 0, 128));
    EXPECT_EQ(ShownMesh(r)->vertices()[0], Vector3(-0.5f, 0, -0.5f));
}

TEST_F(AdvancedRendererTest, ColoursEnterVerticesRoundedHalfToEven) {
    struct Case {
        float in;
        std::uint8_t out;
    };
    // Multiplied by 255 in float, the first four land on a half: 76.5 goes to 76, 127.5 to 128,
    // 178.5 to 178 and 229.5 to 230, each to the even neighbour. Rounding halves up would give 77
    // and 179 instead. Values outside 0 to 1 are clamped, and NaN becomes 0.
    const Case cases[] = {{0.3f, 76}, {0.5f, 128}, {0.7f, 178}, {0.9f, 230}, {-1, 0}, {2, 255}, {std::nanf(""), 0}};
    for (const Case& c : cases) {
        r->set_color({c.in, 1, 1, 1});
        // Toggling the flip dirties the vertices every time, so each colour goes through a
        // geometry build and not through the colour-only pass.
        r->set_flipY(!r->flipY());
        Step();
        EXPECT_EQ(ShownMesh(r)->colors32().front().r, c.out) << c.in;
    }
}

TEST_F(AdvancedRendererTest, UnchangedOrDisabledSettersRaiseNoFlags) {
    // White and unflipped are the values the renderer already has, so the setters must notice that
    // nothing changes and leave the flags down.
    r->set_color(Color::white);
    r->set_flipX(false);
    EXPECT_FALSE(r->colorDirty());
    EXPECT_FALSE(r->verticesDirty());

    r->set_enabled(false);
    EXPECT_EQ(ShownMesh(r), nullptr);
    // While disabled, the setters still store their values but raise no flag; the blue seen after
    // enabling comes from here.
    r->set_color({0, 0, 1, 1});
    r->set_flipX(true);
    EXPECT_FALSE(r->colorDirty() || r->verticesDirty() || r->materialDirty());
    Step();
    EXPECT_EQ(counter->meshCalls, 0);

    // Enabling rebuilds geometry and material anyway, with what changed meanwhile.
    r->set_enabled(true);
    Step();
    EXPECT_EQ(counter->meshCalls, 1);
    EXPECT_EQ(ShownMesh(r)->colors32().front(), Color32(0, 0, 255, 255));
}

TEST_F(AdvancedRendererTest, TwoCamerasRebuildOnceAtTheFirst) {
    // "Second" is made before "First", so creation order cannot explain the result: the camera
    // given the lower number renders first, and the fixture's own camera comes between the two.
    Camera* second = MakeCamera("Second", 5);
    Camera* first = MakeCamera("First", -5);
    r->set_flipX(true);
    Step();
    // Three cameras render but there is a single entry, so the later two reuse the mesh built for
    // the first.
    ASSERT_EQ(counter->cameras.size(), 1u);
    EXPECT_EQ(counter->cameras[0], first);
    // Every camera draws the renderer with the rebuilt mesh and its texture.
    for (Camera* c : {first, camera, second}) {
        ASSERT_EQ(c->drawList().size(), 1u) << c->name();
        const DrawEntry& e = c->drawList()[0];
        EXPECT_EQ(e.mesh.Get(), r->workerMesh());
        EXPECT_EQ(e.mesh.Get()->name(), "Advanced Mesh");
        EXPECT_EQ(e.material.Get(), r->defaultMaterial());
        // The texture travels in the draw entry's property block, while the material is the
        // renderer's default one.
        ASSERT_TRUE(e.block);
        EXPECT_EQ(e.block->GetTexture(Shader::PropertyToID("_MainTex")), r->mainTexture());
    }
    // Nothing dirty: nothing rebuilt.
    Step(2);
    EXPECT_EQ(counter->meshCalls, 1);
}

TEST_F(AdvancedRendererTest, TrackerSubscribesWhileAnyRendererIsEnabled) {
    EXPECT_TRUE(CV::CameraRenderTracker::subscribed());
    // The renderer is tracked already because it is enabled; tracking it again must not add a
    // second entry.
    CV::CameraRenderTracker::TrackRender(r);
    EXPECT_EQ(CV::CameraRenderTracker::trackedCount(), 1u);
    r->set_enabled(false);
    EXPECT_FALSE(CV::CameraRenderTracker::subscribed());
    EXPECT_EQ(CV::CameraRenderTracker::trackedCount(), 0u);
    r->set_enabled(true);
    EXPECT_TRUE(CV::CameraRenderTracker::subscribed());
}

TEST_F(AdvancedRendererTest, SortingWritesThroughAndIsReappliedOnEnable) {
    SortingLayer::SetLayers({{"Ground", 7}});
    auto* mr = r->GetComponent<MeshRenderer>();
    r->set_sortingOrder(7);
    r->set_sortingLayerName("Ground");
    EXPECT_EQ(mr->sortingOrder(), 7);
    EXPECT_EQ(mr->sortingLayerName(), "Ground");
    // Changes the MeshRenderer behind r's back, so the 7 found after enabling can only come from
    // the value r has stored.
    mr->set_sortingOrder(0);
    r->set_enabled(false);
    r->set_enabled(true);
    EXPECT_EQ(mr->sortingOrder(), 7);
    EXPECT_EQ(r->sortingLayerID(), SortingLayer::NameToID("Ground"));
    // The layer list is static, so the test's "Ground" layer is taken out again for the tests that
    // follow.
    SortingLayer::SetLayers({});
}

TEST_F(AdvancedRendererTest, ARendererDestroyedInsideARebuildIsSkipped) {
    auto* other = MakeRenderer<CV::SpriteAdvancedRenderer>("Other");
    other->set_sprite(r->sprite());
    ObjRef<Mesh> work(r->workerMesh());
    // Whichever of the two rebuilds first destroys the other at once.
    class Destroyer : public Behaviour, public CV::IMeshModifier {
    public:
        void ModifyMesh(CV::VertexHelper&) override {
            // Get() gives null once the target is gone, so a later pass of the surviving renderer
            // does nothing.
            if (GameObject* go = target.Get()) Object::DestroyImmediate(go);
        }
        void ModifyColor(CV::VertexHelper&) override {}
        ObjRef<GameObject> target;
    };
    // Each object targets the other, so the test holds whichever of them is rebuilt first.
    r->gameObject()->AddComponent<Destroyer>()->target = ObjRef<GameObject>(other->gameObject());
    other->gameObject()->AddComponent<Destroyer>()->target = ObjRef<GameObject>(r->gameObject());
    r->set_flipX(true);
    Step();
    // The destroyed renderer must have left the tracker although this happened in the middle of a
    // rebuild; the extra frame then runs with the survivor alone.
    EXPECT_EQ(CV::CameraRenderTracker::trackedCount(), 1u);
    Step();
}

TEST_F(AdvancedRendererTest, TheWorkMeshGoesWithItsRenderer) {
    // The reference turns null when the mesh is destroyed, so it can still be asked after r itself
    // is gone.
    ObjRef<Mesh> work(r->workerMesh());
    Object::Destroy(r);
    // Destroy takes effect at the end of a frame, unlike DestroyImmediate, so a frame has to pass
    // before the checks.
    Step();
    EXPECT_EQ(work.Get(), nullptr);
    EXPECT_EQ(CV::CameraRenderTracker::trackedCount(), 0u);
}

}  // namespace
}  // namespace world_render_test
