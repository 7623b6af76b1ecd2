/*
 * Checks the data side of the render module: baking of skinned meshes, index checks, texture
 * uploads, material copies, and the meshes that sprites, lines and the UI builder produce. A
 * typical test fills an object, asks for a result and compares it with numbers worked out by hand,
 * often over a table of accepted and refused inputs. Refusals show in the returned bool and, in
 * several tests, in the player log. The line renderer test also runs frames with Step, because a
 * camera's draw list is filled by rendering.
 */
#include <cmath>
#include <cstdint>

#include "RenderTestSupport.h"
#include "engine/render/Texture.h"
#include "engine/ui/VertexHelper.h"

namespace render_test {
namespace {

using MeshTest = RenderFixture;

// Two bones: bone 0 at (1, 0, 0); bone 1 at (0, 2, 0) turned 90 degrees about z. Bind poses
// are identity, so a vertex's bone-space position is its mesh position.
class BakeTest : public RenderFixture {
protected:
    // Members are initialised in the order they are declared, so go must stay above skinned, whose
    // initialiser calls it. The constructor body runs after all of them exist.
    GameObject* go = GameObject::Create("Skinned");
    SkinnedMeshRenderer* skinned = go->AddComponent<SkinnedMeshRenderer>();
    Mesh* mesh = Own(Object::Create<Mesh>(std::string("Body")));
    Mesh* baked = Own(Object::Create<Mesh>(std::string("Baked")));

    BakeTest() {
        GameObject* b0 = GameObject::Create("Bone0");
        b0->transform()->set_position({1, 0, 0});
        GameObject* b1 = GameObject::Create("Bone1");
        b1->transform()->set_position({0, 2, 0});
        b1->transform()->set_rotation(Quaternion::Euler(0, 0, 90));
        mesh->set_vertices({{1, 0, 0}, {0, 0, 1}});
        mesh->set_normals({{0, 1, 0}, {0, 0, 1}});
        BoneWeight w;
        w.boneIndex0 = 0, w.weight0 = 0.25f;
        w.boneIndex1 = 1, w.weight1 = 0.75f;
        BoneWeight rigid;
        rigid.boneIndex0 = 0, rigid.weight0 = 1;
        mesh->set_boneWeights({w, rigid});
        mesh->set_bindposes({Matrix4x4::identity, Matrix4x4::identity});
        mesh->SetTriangles({0, 1, 0}, 0);
        skinned->set_sharedMesh(mesh);
        skinned->set_bones({b0->transform(), b1->transform()});
        // The bones are not children of go, so this scale leaves their world positions alone. It
        // tells the two useScale modes apart: true expects the blended positions as they are,
        // false expects them divided by 2.
        go->transform()->set_localScale({2, 2, 2});
    }
};

TEST_F(BakeTest, LinearBlendSkinningMatchesHandComputedPositions) {
    // Vertex 0: 0.25 * (2, 0, 0) + 0.75 * (0, 3, 0) = (0.5, 2.25, 0); its normal blends
    // (0, 1, 0) and (-1, 0, 0). Vertex 1 follows bone 0 alone: (1, 0, 1).
    struct Case {
        bool useScale;
        Vector3 v0, v1;
    } cases[] = {{true, {0.5f, 2.25f, 0}, {1, 0, 1}}, {false, {0.25f, 1.125f, 0}, {0.5f, 0, 0.5f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.useScale ? "with scale" : "scale removed");
        // Both rounds bake into the same mesh, so the count of 2 also shows that a bake replaces
        // the earlier contents and does not append to them.
        ASSERT_TRUE(skinned->BakeMesh(*baked, c.useScale));
        ASSERT_EQ(baked->vertexCount(), 2);
        EXPECT_TRUE(Near(baked->vertices()[0], c.v0, 1e-4f)) << baked->vertices()[0].ToString();
        EXPECT_TRUE(Near(baked->vertices()[1], c.v1, 1e-4f)) << baked->vertices()[1].ToString();
        // The blended normal (-0.75, 0.25, 0) has a length of about 0.79, so the bake has to
        // normalise it. A uniform scale does not turn a normal, hence one value for both rounds.
        EXPECT_TRUE(Near(baked->normals()[0], Vector3(-0.75f, 0.25f, 0).normalized(), 1e-4f));
        EXPECT_EQ(baked->GetTriangles(0), (std::vector<int>{0, 1, 0}));
    }
    // The renderer's own turn is taken out too.
    go->transform()->set_localScale({1, 1, 1});
    // Undoing this turn takes (x, y) to (y, -x), so the blended (0.5, 2.25) becomes (2.25, -0.5).
    // The scale is back at 1, which leaves the turn as the only difference.
    go->transform()->set_rotation(Quaternion::Euler(0, 0, 90));
    ASSERT_TRUE(skinned->BakeMesh(*baked, false));
    EXPECT_TRUE(Near(baked->vertices()[0], Vector3(2.25f, -0.5f, 0), 1e-4f)) << baked->vertices()[0].ToString();
}

TEST_F(BakeTest, BadIndicesRefuseTheBake) {
    BoneWeight far;
    far.boneIndex0 = 2, far.weight0 = 1;
    mesh->set_boneWeights({far, far});
    EXPECT_FALSE(skinned->BakeMesh(*baked));
    EXPECT_TRUE(m_Player.log().Contains("'Skinned'"));
    mesh->set_boneWeights({far});
    EXPECT_FALSE(skinned->BakeMesh(*baked)) << "one weight for two vertices";
    BoneWeight unused;
    // An influence without weight is not held against the mesh: 99 is far out of range, yet it
    // adds nothing to the vertex and the bake goes through.
    unused.boneIndex0 = 0, unused.weight0 = 1, unused.boneIndex3 = 99;  // index without weight
    mesh->set_boneWeights({unused, unused});
    EXPECT_TRUE(skinned->BakeMesh(*baked));
}

TEST_F(MeshTest, TrianglesOutOfRangeAreRefused) {
    // The cube has 8 vertices, so 8 is the first index out of range. The other refusals are a list
    // that is not whole triangles, a missing sub-mesh and a negative index.
    Mesh* mesh = Own(MakeCube());
    struct Case {
        std::vector<int> triangles;
        int subMesh;
        bool accepted;
    } cases[] = {{{0, 1, 2}, 0, true}, {{0, 1, 8}, 0, false}, {{0, 1}, 0, false}, {{0, 1, 2}, 1, false}, {{-1, 0, 1}, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(mesh->SetTriangles(c.triangles, c.subMesh), c.accepted) << c.triangles.size();
    // The accepted case comes first, so this also shows that the four refused calls after it left
    // the stored triangles alone.
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(mesh->GetTriangles(7).empty());
    EXPECT_EQ(mesh->bounds().size(), Vector3(1, 1, 1));
    mesh->UploadMeshData(true);
    EXPECT_EQ(mesh->uploadCount(), 1);
    EXPECT_FALSE(mesh->isReadable());
}

TEST_F(MeshTest, FillMeshWritesTheBuilderAsOneSubMesh) {
    ui::VertexHelper vh;
    const Color32 colors[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {9, 9, 9, 9}};
    for (int i = 0; i < 4; ++i) {
        ui::UIVertex v;
        v.position = Vector3(static_cast<float>(i & 1), static_cast<float>(i >> 1), 0);
        v.color = colors[i];
        v.uv0 = Vector4(0.1f * i, 0, 0, 0);
        v.uv3 = Vector4(0, 0, 0, static_cast<float>(i));
        vh.AddVert(v);
    }
    vh.AddTriangle(0, 1, 2);
    vh.AddTriangle(2, 1, 3);
    Mesh* mesh = Own(Object::Create<Mesh>());
    // Starts with more sub-meshes than the builder fills, so FillMesh has to bring the count down
    // to 1 and not just write sub-mesh 0.
    mesh->set_subMeshCount(3);
    ASSERT_TRUE(vh.FillMesh(*mesh));
    EXPECT_EQ(mesh->vertexCount(), 4);
    EXPECT_EQ(mesh->subMeshCount(), 1);
    EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(mesh->colors32()[3], colors[3]);
    EXPECT_EQ(mesh->vertices()[3], Vector3(1, 1, 0));
    EXPECT_EQ(mesh->GetUVs(0)[2].x, 0.2f);
    EXPECT_EQ(mesh->GetUVs(3)[3].w, 3.0f);
    EXPECT_EQ(mesh->normals()[0], Vector3(0, 0, -1));
    EXPECT_EQ(mesh->bounds().max(), Vector3(1, 1, 0));
}

TEST_F(MeshTest, HalfFloatTexturesTakeExactlyEightBytesAPixel) {
    // Four channels of two bytes make 8 bytes a pixel, so 4 x 2 pixels without further mipmaps
    // take 64. One byte more is refused just like one byte less.
    Texture2D* texture = Own(Object::Create<Texture2D>(4, 2, TextureFormat::RGBAHalf, false));
    texture->set_name("Bones");
    texture->set_filterMode(FilterMode::Point);
    EXPECT_EQ(texture->mipmapCount(), 1);
    struct Case {
        std::size_t bytes;
        bool accepted;
    } cases[] = {{64, true}, {63, false}, {65, false}, {32, false}, {0, false}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> data(c.bytes, 7);
        EXPECT_EQ(texture->LoadRawTextureData(data.data(), data.size()), c.accepted) << c.bytes;
    }
    EXPECT_EQ(texture->rawTextureData().size(), 64u);
    EXPECT_EQ(m_Player.log().Count("'Bones' (4x2) takes 64 bytes"), 4u);
}

TEST_F(MeshTest, MaterialsFindShadersByNameAndCopyTheirValues) {
    EXPECT_EQ(Shader::Find("No/Such/Shader"), nullptr);
    ASSERT_TRUE(Shader::Find(Shader::kDefaultSprite));
    EXPECT_EQ(Shader::Find("UI/Default"), Shader::Find("UI/Default"));
    EXPECT_EQ(Shader::PropertyToID("_Glow"), Shader::PropertyToID("_Glow"));
    EXPECT_NE(Shader::PropertyToID("_Glow"), Shader::PropertyToID("_Shine"));

    Material* source = Own(Object::Create<Material>(Shader::Find("UI/Default")));
    source->set_name("Panel");
    // A property counts as present when the shader declares it or once a value was set on the
    // material. _Glow belongs to the second group, so it is absent until SetFloat.
    EXPECT_TRUE(source->HasProperty("_MainTex")) << "declared by the shader";
    EXPECT_FALSE(source->HasProperty("_Glow"));
    source->SetFloat("_Glow", 0.5f);
    source->SetVectorArray("_Points", {Vector4(1, 2, 3, 4)});
    source->SetTextureOffset("_MainTex", {0.25f, 0});
    source->SetTextureScale("_MainTex", {2, 2});
    source->EnableKeyword("GLOW_ON");
    source->set_enableInstancing(true);
    source->set_globalIlluminationFlags(MaterialGlobalIlluminationFlags::RealtimeEmissive);

    // The copy must carry the name, values, keywords and flags set above without sharing them: the
    // writes to it further down leave the source as it was.
    Material* copy = Own(Object::Create<Material>(*source));
    EXPECT_EQ(copy->name(), "Panel");
    EXPECT_TRUE(copy->HasProperty("_Glow"));
    EXPECT_EQ(copy->GetFloat(Shader::PropertyToID("_Glow")), 0.5f);
    EXPECT_EQ(copy->GetVectorArray("_Points").size(), 1u);
    EXPECT_EQ(copy->mainTextureOffset(), Vector2(0.25f, 0));
    EXPECT_EQ(copy->GetTextureScale("_MainTex"), Vector2(2, 2));
    EXPECT_EQ(copy->GetTextureScale("_Other"), Vector2(1, 1));
    EXPECT_TRUE(copy->IsKeywordEnabled("GLOW_ON"));
    EXPECT_TRUE(copy->enableInstancing());
    EXPECT_EQ(copy->globalIlluminationFlags(), MaterialGlobalIlluminationFlags::RealtimeEmissive);
    copy->SetFloat("_Glow", 1);
    copy->DisableKeyword("GLOW_ON");
    EXPECT_EQ(source->GetFloat("_Glow"), 0.5f) << "the copy has its own values";
    EXPECT_TRUE(source->IsKeywordEnabled("GLOW_ON"));
}

TEST_F(MeshTest, RenderersCopyMaterialsOnFirstAskAndSpritesBuildTheirMesh) {
    Material* shared = Own(Object::Create<Material>(std::string(Shader::kDefaultSprite)));
    shared->set_name("Shared");
    GameObject* go = GameObject::Create("Sprite");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    EXPECT_EQ(sprite->sharedMaterial()->shaderName(), Shader::kDefaultSprite);
    sprite->set_sharedMaterial(shared);
    // The first call clones the shared material, adds " (Instance)" to the name and puts the clone
    // in the shared one's place on this renderer. Later calls return the same clone.
    Material* own = sprite->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Shared (Instance)");
    EXPECT_EQ(sprite->material(), own);
    EXPECT_EQ(sprite->sharedMaterial(), own);

    Texture2D* texture = Own(Object::Create<Texture2D>(64, 64));
    // At 32 pixels per unit the 64 x 32 rect is 2 x 1 units and each 8 pixel border is 0.25 units.
    // The sizes and vertex counts below follow from this.
    Sprite* s = Own(Sprite::Create(texture, Rect(0, 0, 64, 32), {0.5f, 0.5f}, 32, Vector4(8, 8, 8, 8)));
    s->set_name("Button");
    EXPECT_EQ(s->alphaTexture(), nullptr);
    sprite->set_sprite(s);
    EXPECT_EQ(sprite->size(), Vector2(2, 1));
    Mesh* simple = sprite->drawMesh();
    ASSERT_TRUE(simple);
    EXPECT_EQ(simple->name(), "Button");
    EXPECT_EQ(simple->vertexCount(), 4);
    EXPECT_EQ(simple->bounds().size(), Vector3(2, 1, 0));

    sprite->set_drawMode(SpriteDrawMode::Sliced);
    sprite->set_size({4, 3});
    EXPECT_EQ(sprite->drawMesh()->vertexCount(), 9 * 4);
    EXPECT_EQ(sprite->drawMesh()->bounds().size(), Vector3(4, 3, 0));
    sprite->set_drawMode(SpriteDrawMode::Tiled);
    // Inside of 1.5 x 0.5 units repeated over 3.5 x 2.5: 3 columns by 5 rows, with borders.
    EXPECT_EQ(sprite->drawMesh()->vertexCount(), (3 + 2) * (5 + 2) * 4);
}

TEST_F(MeshTest, ParticleSystemsRecordTheirCalls) {
    GameObject* root = GameObject::Create("Effect");
    auto* ps = root->AddComponent<ParticleSystem>();
    GameObject* child = GameObject::Create("Sparks");
    child->transform()->SetParent(root->transform(), false);
    auto* sparks = child->AddComponent<ParticleSystem>();
    // Play without an argument also starts the child's system, while Stop(false) stays on the
    // system it is called on. The child records the call passed down to it, hence 2 calls on the
    // root and 1 on the child.
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(sparks->isPlaying());
    ps->Stop(false);
    EXPECT_TRUE(ps->isStopped());
    EXPECT_TRUE(sparks->isPlaying());
    ASSERT_EQ(ps->calls().size(), 2u);
    EXPECT_EQ(ps->calls()[1].call, ParticleSystem::Call::Stop);
    EXPECT_EQ(sparks->calls().size(), 1u);
    root->set_hideFlags(HideFlags::HideInHierarchy | HideFlags::DontSave);
    EXPECT_EQ(static_cast<int>(root->hideFlags()), 3);
    EXPECT_TRUE(HasFlag(root->hideFlags(), HideFlags::DontSave));
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

TEST_F(MeshTest, LineRenderersRefuseBadIndicesAndDrawTheirRibbon) {
    GameObject* camGo = GameObject::Create("Camera");
    camGo->AddComponent<Camera>();
    GameObject* go = GameObject::Create("Outline");
    go->set_layer(2);
    auto* line = go->AddComponent<LineRenderer>();
    line->set_positionCount(3);
    EXPECT_TRUE(line->SetPosition(0, {0, 0, 10}));
    EXPECT_TRUE(line->SetPosition(1, {1, 0, 10}));
    EXPECT_TRUE(line->SetPosition(2, {1, 1, 10}));
    EXPECT_FALSE(line->SetPosition(3, {9, 9, 9}));
    EXPECT_FALSE(line->SetPosition(-1, {9, 9, 9}));
    EXPECT_TRUE(m_Player.log().Contains("'Outline': index 3 out of range"));
    line->set_loop(true);
    line->set_startWidth(0.2f);
    line->set_endWidth(0.4f);
    line->set_shadowCastingMode(ShadowCastingMode::Off);
    // The loop brings the first point in again at the end: 4 points * 2 = 8 vertices, and 3
    // segments * 6 indices = 18.
    Mesh* ribbon = line->drawMesh();
    ASSERT_TRUE(ribbon);
    EXPECT_EQ(ribbon->vertexCount(), 8) << "two vertices per point, the loop closes back to the first";
    EXPECT_EQ(ribbon->GetIndexCount(0), 18);
    Step();
    auto* camera = camGo->GetComponent<Camera>();
    ASSERT_EQ(camera->drawList().size(), 1u);
    EXPECT_EQ(camera->drawList()[0].layer, 2);
    EXPECT_EQ(camera->drawList()[0].castShadows, ShadowCastingMode::Off);
    EXPECT_EQ(camera->drawList()[0].matrix, Matrix4x4::identity) << "world-space positions";
    camera->set_cullingMask(~(1 << 2));
    Step();
    EXPECT_TRUE(camera->drawList().empty());
}

TEST_F(MeshTest, RenderScaleTakesAnyNumberAboveZero) {
    RenderPipelineAsset* asset = RenderPipeline::asset();
    ASSERT_TRUE(asset);
    // NaN fails every ordered comparison, so a check for scale <= 0 alone would let it through. It
    // and infinity therefore have rows of their own.
    struct Case {
        float scale;
        bool accepted;
    } cases[] = {{0.5f, true}, {2.0f, true}, {0.0f, false}, {-1.0f, false}, {std::nanf(""), false}, {INFINITY, false}};
    for (const Case& c : cases) {
        // Sets a known valid scale before each case, so that a refused value shows as 0.75 still
        // being in place.
        ASSERT_TRUE(asset->set_renderScale(0.75f));
        EXPECT_EQ(asset->set_renderScale(c.scale), c.accepted) << c.scale;
        EXPECT_EQ(asset->renderScale(), c.accepted ? c.scale : 0.75f);
    }
    EXPECT_EQ(m_Player.log().Count("render scale"), 4u);
    auto* replacement = Own(Object::Create<RenderPipelineAsset>());
    replacement->set_skinWeights(SkinWeights::TwoBones);
    RenderPipeline::set_asset(replacement);
    EXPECT_EQ(RenderPipeline::asset()->skinWeights(), SkinWeights::TwoBones);
    // Null brings back the asset that was in use at the start, not an empty state. This test did
    // not create that asset, so its scale is put back to 1 below.
    RenderPipeline::set_asset(nullptr);
    EXPECT_EQ(RenderPipeline::asset(), asset);
    asset->set_renderScale(1);
}

}  // namespace
}  // namespace render_test
