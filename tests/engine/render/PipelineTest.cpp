/*
 * Runs whole frames through the render pipeline and checks which cameras render, in what order,
 * and what lands in their draw lists. A test sets up renderers, handlers or Graphics requests,
 * calls Step, then reads drawList() and renderedCameras(). Handlers added to beginCameraRendering
 * are both a probe for the camera order and a place to throw, destroy objects or request draws in
 * mid-frame. Requests have to be made again for each frame, while renderers stay in the scene
 * until they are disabled, deactivated or destroyed.
 */
#include <stdexcept>

#include "RenderTestSupport.h"
#include "engine/render/SortingLayer.h"

namespace render_test {
namespace {

// Two cameras at the origin looking along +z: "Low" (depth 0) sees layer 0 only, "High"
// (depth 1) sees every layer. High is created first, so depth alone puts Low first.
class PipelineTest : public RenderFixture {
protected:
    Camera* high = MakeCamera("High", 1, -1);
    Camera* low = MakeCamera("Low", 0, 1 << 0);
    Mesh* quad = Own(MakeCube("Quad"));
    Material* material = Own(Object::Create<Material>(std::string("Unlit/Color")));

    std::vector<std::string> order;
    void RecordOrder() {
        // Each call adds one more handler, and order keeps growing from frame to frame, so a test
        // that wants the names of a single later frame clears it first.
        RenderPipeline::beginCameraRendering().Add([this](ScriptableRenderContext&, Camera* c) { order.push_back(c->gameObject()->name()); });
    }
    static int Requests(const Camera* c) {
        int n = 0;
        // Counts the entries that came from Graphics calls and not from renderers in the scene;
        // the comparison adds 0 or 1 per entry.
        for (const DrawEntry& e : c->drawList()) n += e.kind != DrawEntry::Kind::Renderer;
        return n;
    }
};

TEST_F(PipelineTest, NotificationsRunInDepthOrderEveryFrame) {
    RecordOrder();
    Step(2);
    EXPECT_EQ(order, (std::vector<std::string>{"Low", "High", "Low", "High"}));
    ASSERT_EQ(RenderPipeline::renderedCameras().size(), 2u);
    EXPECT_EQ(RenderPipeline::renderedCameras()[0], low);

    // A camera with an empty pixel rect or equal clip planes is skipped.
    order.clear();
    high->set_rect(Rect(0, 0, 0, 1));
    Camera* flat = MakeCamera("Flat", 5, -1);
    flat->set_nearClipPlane(2);
    flat->set_farClipPlane(2);
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"Low"}));
}

TEST_F(PipelineTest, CullingByLayerAndFrustumSetsVisibility) {
    MeshRenderer* front = MakeRenderer("Front", {0, 0, 10});
    MeshRenderer* layered = MakeRenderer("Layered", {0, 0, 10}, 3);
    MeshRenderer* behind = MakeRenderer("Behind", {0, 0, -10});
    // Off and Inactive stand in front of the cameras like Front does, so only the enabled flag and
    // the active state can keep them out of the lists.
    MeshRenderer* off = MakeRenderer("Off", {0, 0, 12});
    off->set_enabled(false);
    MeshRenderer* inactive = MakeRenderer("Inactive", {0, 0, 12});
    inactive->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(Names(low->drawList()), (std::vector<std::string>{"Front"}));
    EXPECT_EQ(Names(high->drawList()), (std::vector<std::string>{"Front", "Layered"}));
    EXPECT_TRUE(front->isVisible());
    // One camera that sees a renderer is enough to make it visible: Low's mask leaves out layer 3,
    // but High draws Layered.
    EXPECT_TRUE(layered->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(off->isVisible());
    EXPECT_FALSE(inactive->isVisible());

    const DrawEntry& e = low->drawList().front();
    EXPECT_EQ(e.mesh.Get()->name(), "Front.mesh");
    EXPECT_EQ(e.matrix.GetPosition(), Vector3(0, 0, 10));
    EXPECT_EQ(e.material.Get(), front->sharedMaterial());
    EXPECT_EQ(e.castShadows, ShadowCastingMode::On);

    // Turned away, the renderer is no longer seen.
    front->transform()->set_position({0, 0, -20});
    layered->gameObject()->SetActive(false);
    Step();
    EXPECT_FALSE(front->isVisible());
    EXPECT_TRUE(high->drawList().empty());
}

TEST_F(PipelineTest, AThrowingHandlerIsLoggedAndTheOthersRun) {
    RecordOrder();
    RenderPipeline::beginCameraRendering().Add([](ScriptableRenderContext&, Camera*) { throw std::runtime_error("handler broke"); });
    std::vector<std::string> after;
    RenderPipeline::beginCameraRendering().Add([&](ScriptableRenderContext&, Camera* c) { after.push_back(c->gameObject()->name()); });
    Step();
    // One frame renders two cameras, so the throwing handler runs twice and is logged twice. The
    // handler added after it still gets both cameras, in the same order as the one added before
    // it.
    EXPECT_EQ(order, (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(after, order);
    EXPECT_EQ(m_Player.log().Count("handler broke"), 2u);
}

TEST_F(PipelineTest, AHandlerMayDestroyRenderersAndCamerasMidFrame) {
    MeshRenderer* doomed = MakeRenderer("Doomed", {0, 0, 10});
    MakeRenderer("Kept", {0, 0, 10});
    Camera* last = MakeCamera("Last", 5, -1);
    RecordOrder();
    RenderPipeline::beginCameraRendering().Add([&](ScriptableRenderContext&, Camera* c) {
        // Limits the destruction to the first camera of the frame. In High's notification the
        // captured pointers would refer to objects that are already gone.
        if (c != low) return;
        Object::DestroyImmediate(doomed->gameObject());
        Object::DestroyImmediate(last->gameObject());
    });
    Step();
    // What a camera's own notification destroys must not reach that camera's list, so even Low
    // draws only Kept. Last was due at depth 5 but is gone before its turn, and gets neither a
    // notification nor a place in renderedCameras().
    EXPECT_EQ(order, (std::vector<std::string>{"Low", "High"}));
    EXPECT_EQ(Names(low->drawList()), (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(Names(high->drawList()), (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(RenderPipeline::renderedCameras(), (std::vector<Camera*>{low, high}));
}

TEST_F(PipelineTest, DrawMeshRouting) {
    struct Case {
        const char* name;
        bool insideLowsNotification;
        enum { None, High, Low } target;
        int layer;
        int low, high;  // requests each camera records
    } cases[] = {
        {"outside, no camera: every camera", false, Case::None, 0, 1, 1},
        {"outside, naming High", false, Case::High, 0, 0, 1},
        {"outside, layer Low does not see", false, Case::None, 3, 0, 1},
        {"inside Low's notification: Low", true, Case::None, 0, 1, 0},
        {"inside Low's notification naming High", true, Case::High, 0, 0, 1},
        {"naming Low on a layer it does not see", false, Case::Low, 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null target means the cameras whose mask has the layer or, inside a notification, just
        // the camera being notified. A named camera takes precedence over both, but its mask still
        // applies: Low records nothing on layer 3.
        Camera* target = c.target == Case::High ? high : c.target == Case::Low ? low : nullptr;
        RenderPipeline::beginCameraRendering().Clear();
        if (c.insideLowsNotification) {
            RenderPipeline::beginCameraRendering().Add([&](ScriptableRenderContext&, Camera* cam) {
                if (cam == low) {
                    EXPECT_TRUE(Graphics::DrawMesh(quad, Matrix4x4::identity, material, c.layer, target));
                }
            });
        } else {
            EXPECT_TRUE(Graphics::DrawMesh(quad, Matrix4x4::Translate({0, 0, 5}), material, c.layer, target));
        }
        Step();
        EXPECT_EQ(Requests(low), c.low);
        EXPECT_EQ(Requests(high), c.high);
        // Left in place, the handler would request its draw again in the next frame and spoil the
        // zero count. It also refers to c and target, which end with this round.
        RenderPipeline::beginCameraRendering().Clear();
        Step();  // requests live for one frame
        EXPECT_EQ(Requests(low) + Requests(high), 0);
    }
    EXPECT_FALSE(Graphics::DrawMesh(quad, Matrix4x4::identity, material, 0, nullptr, 1));
    EXPECT_TRUE(m_Player.log().Contains("has no sub-mesh 1"));
}

TEST_F(PipelineTest, InstancedDrawsTakeOneTo1023Instances) {
    std::vector<Matrix4x4> matrices(1024, Matrix4x4::Translate({0, 0, 5}));
    // The limits are tried from both sides: 1 and 1023 pass, 0 and 1024 do not. The row with 10
    // and 9 has a valid count but one matrix too few.
    struct Case {
        int count;
        std::size_t matrixCount;
        bool accepted;
    } cases[] = {{1, 1024, true}, {1023, 1024, true}, {1024, 1024, false}, {0, 1024, false}, {10, 9, false}, {-1, 1024, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<Matrix4x4> given(matrices.begin(), matrices.begin() + static_cast<long>(c.matrixCount));
        EXPECT_EQ(Graphics::DrawMeshInstanced(quad, 0, material, given, c.count), c.accepted);
        Step();
        ASSERT_EQ(Requests(high), c.accepted ? 1 : 0);
        if (c.accepted) {
            const DrawEntry& e = high->drawList().back();
            EXPECT_EQ(e.kind, DrawEntry::Kind::DrawMeshInstanced);
            EXPECT_EQ(e.instanceCount, c.count);
            // The record holds just the instances drawn: a count of 1 out of 1024 matrices stores
            // a single one.
            EXPECT_EQ(e.instances->size(), static_cast<std::size_t>(c.count));
        }
    }
    EXPECT_EQ(m_Player.log().Count("DrawMeshInstanced"), 4u);
}

TEST_F(PipelineTest, ASharedMatrixArrayIsKeptWhenItHoldsExactlyTheInstances) {
    struct Case {
        const char* name;
        int matrices;  // -1: no array
        int count;
        bool accepted, kept;
    } cases[] = {{"exact", 3, 3, true, true}, {"longer", 4, 3, true, false}, {"shorter", 2, 3, false, false}, {"none", -1, 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given as a shared pointer, the caller's own array goes into the record, but only when
        // its length equals the count. A longer one is cut in a copy: of 4 matrices with count 3
        // the last recorded has x = 2. A shorter array or none is refused.
        std::shared_ptr<std::vector<Matrix4x4>> given;
        if (c.matrices >= 0) {
            given = std::make_shared<std::vector<Matrix4x4>>();
            for (int i = 0; i < c.matrices; ++i) given->push_back(Matrix4x4::Translate({static_cast<float>(i), 0, 5}));
        }
        EXPECT_EQ(Graphics::DrawMeshInstanced(quad, 0, material, given, c.count), c.accepted);
        Step();
        ASSERT_EQ(Requests(high), c.accepted ? 1 : 0);
        if (!c.accepted) continue;
        const DrawEntry& e = high->drawList().back();
        EXPECT_EQ(e.instanceCount, c.count);
        ASSERT_EQ(e.instances->size(), static_cast<std::size_t>(c.count));
        EXPECT_EQ(e.instances->back().GetPosition(), Vector3(static_cast<float>(c.count - 1), 0, 5));
        EXPECT_EQ(e.instances.get() == given.get(), c.kept);
    }
    EXPECT_EQ(m_Player.log().Count("DrawMeshInstanced"), 2u);
}

TEST_F(PipelineTest, APropertyBlockChangedAfterItsRequestLeavesTheRecordAlone) {
    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::red);
    ASSERT_TRUE(Graphics::DrawMesh(quad, Matrix4x4::identity, material, 0, high, 0, &block));
    MeshRenderer* r = MakeRenderer("Tinted", {0, 0, 10});
    r->SetPropertyBlock(block);
    // The request and the renderer have both been given the block by now, so these later changes
    // must show in neither record.
    block.SetColor("_Color", Color::blue);
    block.SetFloat("_Extra", 2);
    Step();
    ASSERT_EQ(high->drawList().size(), 2u);
    for (const DrawEntry& e : high->drawList()) {
        ASSERT_TRUE(e.block);
        EXPECT_EQ(e.block->GetColor(Shader::PropertyToID("_Color")), Color::red);
        EXPECT_FALSE(e.block->Has(Shader::PropertyToID("_Extra")));
    }
    MaterialPropertyBlock read;
    r->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_Color"), Color::red);
}

// Draws repeated every frame from the same buffers reuse last frame's copies only once nothing
// holds them: an entry kept from an earlier frame still reads its own matrices and arrays.
TEST_F(PipelineTest, RepeatedInstancedDrawsKeepEachFramesValues) {
    const int rects = Shader::PropertyToID("_Rects");
    std::vector<Matrix4x4> matrices(3);
    std::vector<Vector4> values(3);
    MaterialPropertyBlock block;
    std::vector<DrawEntry> kept;
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        for (int i = 0; i < 3; ++i) {
            // Puts the frame number in x and the index in y, so a kept entry that reads another
            // frame's buffer shows up in the checks.
            matrices[static_cast<std::size_t>(i)] = Matrix4x4::Translate({static_cast<float>(frame), static_cast<float>(i), 5});
            values[static_cast<std::size_t>(i)] = Vector4(static_cast<float>(frame), static_cast<float>(i), 0, 0);
        }
        if (frame == 2) block.SetFloat(rects, 1.0f);  // another kind under the same id in between
        block.SetVectorArray(rects, values);
        // The last frame draws 2 of the 3 matrices, so the recorded instance array has to change
        // its length as well as its values.
        ASSERT_TRUE(Graphics::DrawMeshInstanced(quad, 0, material, matrices, frame == 3 ? 2 : 3, &block));
        Step();
        ASSERT_EQ(Requests(high), 1);
        // The copied entry goes on holding its matrices and property block, which is why the next
        // frame must not write into them.
        kept.push_back(high->drawList().back());
    }
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        const DrawEntry& e = kept[static_cast<std::size_t>(frame)];
        const std::size_t n = frame == 3 ? 2 : 3;
        ASSERT_EQ(e.instances->size(), n);
        EXPECT_EQ(e.instances->back().GetPosition(), Vector3(static_cast<float>(frame), static_cast<float>(n - 1), 5));
        const std::vector<Vector4> read = e.block->GetVectorArray(rects);
        ASSERT_EQ(read.size(), 3u);
        EXPECT_EQ(read[2], Vector4(static_cast<float>(frame), 2, 0, 0));
    }
}

TEST_F(PipelineTest, OverlayStackKeepsItsOrderAndRendersAfterItsBase) {
    auto* data = high->gameObject()->AddComponent<CameraData>();
    // By depth alone OverlayB at -9 and OverlayA at -5 would come before Low and High. Rendering A
    // and then B after High can only come from the stack.
    Camera* first = MakeCamera("OverlayA", -5, -1);
    Camera* second = MakeCamera("OverlayB", -9, -1);
    for (Camera* overlay : {first, second}) overlay->gameObject()->AddComponent<CameraData>()->set_renderType(CameraRenderType::Overlay);
    Camera* loose = MakeCamera("Loose", -7, -1);
    loose->gameObject()->AddComponent<CameraData>()->set_renderType(CameraRenderType::Overlay);

    EXPECT_TRUE(data->InsertToStack(0, second));
    // Inserting at 0 moves second to index 1, which gives {first, second}.
    EXPECT_TRUE(data->InsertToStack(0, first));
    EXPECT_FALSE(data->InsertToStack(0, first)) << "held already";
    EXPECT_FALSE(data->InsertToStack(5, loose)) << "past the end";
    EXPECT_EQ(data->stackCameras(), (std::vector<Camera*>{first, second}));
    EXPECT_TRUE(data->StackContains(second));
    EXPECT_FALSE(data->StackContains(loose));
    EXPECT_EQ(low->pipelineData(), nullptr);

    RecordOrder();
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"Low", "High", "OverlayA", "OverlayB"})) << "an overlay in no stack is not drawn";

    EXPECT_TRUE(data->RemoveFromStack(first));
    // An index equal to the stack's size is allowed and appends, giving {second, first}.
    // Destroying second's object then drops it from the stack without a call to RemoveFromStack.
    EXPECT_TRUE(data->InsertToStack(1, first));
    Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(data->stackCameras(), (std::vector<Camera*>{first}));
    order.clear();
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"Low", "High", "OverlayA"}));
}

TEST_F(PipelineTest, DrawListsSortByLayerOrderAndGroup) {
    SortingLayer::SetLayers({{"Back", 5}, {"Front", 9}});
    MeshRenderer* front = MakeRenderer("Front0", {0, 0, 10});
    front->set_sortingLayerName("Front");
    MeshRenderer* back = MakeRenderer("Back10", {0, 0, 10});
    back->set_sortingLayerName("Back");
    back->set_sortingOrder(10);
    MakeRenderer("Default4", {0, 0, 10})->set_sortingOrder(4);
    MakeRenderer("Default6", {0, 0, 10})->set_sortingOrder(6);
    GameObject* groupGo = GameObject::Create("Group");
    auto* group = groupGo->AddComponent<SortingGroup>();
    // The group stays in the default layer with order 5, so its renderers form one block between
    // Default4 and Default6. Their own layers and orders count only inside that block, where
    // InnerBack comes last because its layer decides before its order of -50.
    group->set_sortingOrder(5);
    MeshRenderer* inner3 = MakeRenderer("Inner3", {0, 0, 10});
    inner3->set_sortingOrder(3);
    inner3->transform()->SetParent(groupGo->transform(), true);
    MeshRenderer* innerBack = MakeRenderer("InnerBack", {0, 0, 10});
    innerBack->set_sortingLayerName("Back");
    innerBack->set_sortingOrder(-50);
    innerBack->transform()->SetParent(groupGo->transform(), true);
    MeshRenderer* innerMinus = MakeRenderer("InnerMinus1", {0, 0, 10});
    innerMinus->set_sortingOrder(-1);
    innerMinus->transform()->SetParent(groupGo->transform(), true);
    EXPECT_EQ(front->sortingLayerID(), 9);
    EXPECT_EQ(SortingLayer::NameToID("Nowhere"), 0);
    EXPECT_EQ(SortingLayer::IDToName(1234), "Default");

    Step();
    EXPECT_EQ(Names(high->drawList()),
              (std::vector<std::string>{"Default4", "InnerMinus1", "Inner3", "InnerBack", "Default6", "Back10", "Front0"}));
    const DrawEntry& grouped = high->drawList()[1];
    EXPECT_EQ(grouped.group.Get(), group);
    EXPECT_EQ(grouped.groupOrder, 5);

    // Without the group its renderers sort on their own.
    group->set_enabled(false);
    Step();
    // InnerBack now sorts in layer Back, where -50 puts it ahead of Back10, and the orders -1 and
    // 3 put the other two ahead of Default4.
    EXPECT_EQ(Names(high->drawList()),
              (std::vector<std::string>{"InnerMinus1", "Inner3", "Default4", "Default6", "InnerBack", "Back10", "Front0"}));
    // The layer list belongs to SortingLayer and not to the fixture, so the test empties it again
    // when it is done.
    SortingLayer::SetLayers({});
}

}  // namespace
}  // namespace render_test
