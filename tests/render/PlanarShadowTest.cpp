/*
 * Checks the mesh draws that a planar shadow component requests for renderers below its object, in
 * each of two cameras. Tests build plain or skinned children under a root, add the component, step
 * a frame and filter each camera's draw list. Skinned renderers also borrow a pass from a stack
 * shared by all components, so its size is compared with a count taken earlier in the same test.
 */
#include "WorldRenderSupport.h"
#include "render/PlanarShadow.h"

namespace world_render_test {
namespace {

using CV::PlanarShadow::PlanarShadow;

class PlanarShadowTest : public WorldFixture {
protected:
    Camera* second = MakeCamera("Second", 1);
    Material* shadowMaterial = Own(Object::Create<Material>(std::string("Hidden/PlanarShadow")));
    GameObject* root = Track(GameObject::Create("Unit"));

    PlanarShadowTest() { root->transform()->set_position({0, 0, 10}); }

    PlanarShadow* AddShadow(GameObject* go, const Color& c) {
        auto* s = go->AddComponent<PlanarShadow>();
        s->set_material(shadowMaterial);
        s->set_color(c);
        // Adding the component to an active object already enabled it, before the material and
        // colour were set. Switching it off and on makes it take those values.
        s->set_enabled(false);
        s->set_enabled(true);  // values are written on enable
        return s;
    }
    // A mesh renderer child whose mesh has three sub-meshes.
    GameObject* MeshChild(GameObject* parent) {
        GameObject* go = Track(GameObject::Create("Body"));
        go->transform()->SetParent(parent->transform(), false);
        auto* mesh = Own(Object::Create<Mesh>(std::string("Body")));
        mesh->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        // The count has to be raised before the loop, since triangles can be assigned only to a
        // sub-mesh index that exists.
        mesh->set_subMeshCount(3);
        for (int s = 0; s < 3; ++s) mesh->SetTriangles({0, 1, 2}, s);
        go->AddComponent<MeshFilter>()->set_sharedMesh(mesh);
        go->AddComponent<MeshRenderer>();
        return go;
    }
    // A one-bone skinned renderer child.
    SkinnedMeshRenderer* SkinnedChild(GameObject* parent) {
        GameObject* go = Track(GameObject::Create("Skin"));
        go->transform()->SetParent(parent->transform(), false);
        auto* mesh = Own(Object::Create<Mesh>(std::string("Skin")));
        mesh->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        mesh->SetTriangles({0, 1, 2}, 0);
        BoneWeight w;
        w.weight0 = 1;
        // Skinning needs one weight entry per vertex, hence three copies. The single bone is the
        // renderer's own transform with an identity bind pose, so the mesh keeps its shape.
        mesh->set_boneWeights({w, w, w});
        mesh->set_bindposes({Matrix4x4::identity});
        auto* r = go->AddComponent<SkinnedMeshRenderer>();
        r->set_sharedMesh(mesh);
        r->set_bones({go->transform()});
        return r;
    }
    // Keeps the DrawMesh entries and leaves out other kinds of draw. The pointers refer to entries
    // of the camera's list, so tests ask again after each Step() and do not hold on to an older
    // result.
    static std::vector<const DrawEntry*> Requests(const Camera* c) {
        std::vector<const DrawEntry*> out;
        for (const DrawEntry& e : c->drawList())
            if (e.kind == DrawEntry::Kind::DrawMesh) out.push_back(&e);
        return out;
    }
};

TEST_F(PlanarShadowTest, ThreeSubMeshesGiveThreeRequestsPerCamera) {
    MeshChild(root);
    root->transform()->set_position({0, 2, 10});
    AddShadow(root, Color(0, 0, 0, 0.5f));
    Step();
    for (Camera* c : {camera, second}) {
        const auto requests = Requests(c);
        // Stops the test on a wrong count, before the loop below indexes three entries.
        ASSERT_EQ(requests.size(), 3u) << c->name();
        for (int s = 0; s < 3; ++s) {
            const DrawEntry& e = *requests[static_cast<std::size_t>(s)];
            EXPECT_EQ(e.subMesh, s);
            EXPECT_EQ(e.material.Get(), shadowMaterial);
            ASSERT_TRUE(e.block);
            // The plane height is the root's y position, which was moved to 2 before the component
            // was added.
            EXPECT_FLOAT_EQ(e.block->GetFloat(Shader::PropertyToID("_Plane")), 2);
        }
    }
}

// Both components share one material, so the colour has to travel in each request's property
// block; written to the material, the last colour would win. Two objects with three sub-meshes
// each give six requests, three per colour.
TEST_F(PlanarShadowTest, EachComponentDrawsWithItsOwnColour) {
    GameObject* other = Track(GameObject::Create("Other"));
    other->transform()->set_position({0, 0, 10});
    MeshChild(root);
    MeshChild(other);
    AddShadow(root, Color(1, 0, 0, 1));
    AddShadow(other, Color(0, 0, 1, 1));
    Step();
    std::vector<Color> colours;
    for (const DrawEntry* e : Requests(camera)) colours.push_back(e->block->GetColor(Shader::PropertyToID("_ShadowColor")));
    ASSERT_EQ(colours.size(), 6u);
    EXPECT_EQ(std::count(colours.begin(), colours.end(), Color(1, 0, 0, 1)), 3);
    EXPECT_EQ(std::count(colours.begin(), colours.end(), Color(0, 0, 1, 1)), 3);
}

TEST_F(PlanarShadowTest, SkinnedPassesReturnToTheFreeStack) {
    SkinnedMeshRenderer* skin = SkinnedChild(root);
    PlanarShadow* shadow = AddShadow(root, Color::black);
    Step();
    // A single pass serves both cameras: one is in use although each camera has its own request.
    EXPECT_EQ(shadow->passesInUse(), 1u);
    ASSERT_EQ(Requests(camera).size(), 1u);
    EXPECT_EQ(Requests(camera)[0]->mesh.Get()->name(), "PlanarShadowBakeMesh");
    EXPECT_EQ(Requests(second).size(), 1u);

    // Taken while the pass is in use. Deactivating the skin gives free + 1, reactivating takes the
    // pass back to free, and destroying the object returns it once more.
    const std::size_t free = PlanarShadow::freePassCount();
    skin->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(shadow->passesInUse(), 0u);
    EXPECT_EQ(PlanarShadow::freePassCount(), free + 1);
    skin->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(PlanarShadow::freePassCount(), free);

    // A destroyed renderer's pass goes back as well.
    Object::DestroyImmediate(skin->gameObject());
    Step();
    EXPECT_EQ(shadow->passesInUse(), 0u);
    EXPECT_EQ(PlanarShadow::freePassCount(), free + 1);
}

TEST_F(PlanarShadowTest, DisablingReturnsPassesAndStopsRequests) {
    SkinnedChild(root);
    MeshChild(root);
    PlanarShadow* shadow = AddShadow(root, Color::black);
    Step();
    // Three sub-mesh requests from the plain child and one from the skinned child.
    EXPECT_EQ(Requests(camera).size(), 4u);
    const std::size_t free = PlanarShadow::freePassCount();
    shadow->set_enabled(false);
    // The pass is back as soon as the component is disabled, before the next step. The count rises
    // by one because the plain child holds no pass.
    EXPECT_EQ(PlanarShadow::freePassCount(), free + 1);
    Step();
    EXPECT_TRUE(Requests(camera).empty());
}

}  // namespace
}  // namespace world_render_test
